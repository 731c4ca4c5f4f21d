// The simulator's return of every machine against an exact computation of it (the reference in
// reference_return.hpp).

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/simulation.hpp"
#include "tests/engine/engine_fixture.hpp"
#include "tests/engine/reference_return.hpp"

namespace kestrune {
namespace {

using testing::LoadedTheme;
using testing::reference::ExactReturn;

// Sanitized builds run many times slower; fewer spins still give a fair test, since the
// tolerance follows the standard error.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int64_t SPINS = 200'000;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// The feature check sits in a nested #if because a preprocessor without __has_feature could not
// parse the call, even behind a defined() test on the same line.
constexpr int64_t SPINS = 200'000;
#else
constexpr int64_t SPINS = 2'000'000;
#endif
#else
constexpr int64_t SPINS = 2'000'000;
#endif

struct ReturnCase {
    Theme theme;
    LuckMode luck;
};

// Each instance plays one machine at one luck mode, taken from GetParam.
class ExactReturnTest : public ::testing::TestWithParam<ReturnCase> {};

TEST_P(ExactReturnTest, SimulatorAgreesWithinItsStandardError) {
    const ReturnCase& c = GetParam();
    LoadedTheme loaded(c.theme);
    // The exact computation needs one fixed lb for the whole run, so it has to match the luck mode
    // given to the simulator: the base alone, or base plus bonus on a streak.
    const int32_t lb =
        loaded.tables.LUCKY_BASE + (c.luck == LuckMode::streak ? loaded.tables.LUCKY_BONUS : 0);
    const double exact = ExactReturn(c.theme, lb);

    SimulationOptions options;
    options.theme = c.theme;
    options.luck = c.luck;
    options.spins = SPINS;
    // A fixed seed makes a failure repeatable.
    options.seed = 20240611;
    options.threads = 2;
    const SimulationResult result = Simulate(options);
    // The error of the mean is the deviation of one spin over the square root of the spins. At
    // 2,000,000 spins that divides by about 1414, at 200,000 by about 447, so the shorter run gets
    // a tolerance about 3.2 times as wide.
    const double se = result.Sd() / std::sqrt(static_cast<double>(result.spins));
    EXPECT_NEAR(result.Rtp(), exact, 5 * se)
        << ThemeName(c.theme) << " lb " << lb << ": exact " << exact << ", se " << se;
}

std::vector<ReturnCase> AllMachines() {
    std::vector<ReturnCase> cases;
    // Themes are numbered from 1, so THEME_COUNT itself is included.
    for (int32_t n = 1; n <= THEME_COUNT; ++n) {
        for (LuckMode luck : {LuckMode::base, LuckMode::streak}) {
            cases.push_back({static_cast<Theme>(n), luck});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Machines, ExactReturnTest, ::testing::ValuesIn(AllMachines()),
                         [](const ::testing::TestParamInfo<ReturnCase>& param) {
                             // GoogleTest needs these names to be unique and made of letters,
                             // digits and underscores; theme plus luck mode identifies a case.
                             return std::string(ThemeName(param.param.theme)) + "_" +
                                    std::string(LuckModeName(param.param.luck));
                         });

}  // namespace
}  // namespace kestrune
