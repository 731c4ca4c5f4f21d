// The exact sheet against the independent exact return (reference_return.hpp) and against
// closed forms of the four-machine grouping; and the sheet's own sums.

#include "engine/exact_sheet.hpp"

#include <cmath>
#include <map>
#include <numeric>

#include <gtest/gtest.h>

#include "engine/win_evaluation.hpp"
#include "tests/engine/engine_fixture.hpp"
#include "tests/engine/reference_return.hpp"

namespace kestrune {
namespace {

using testing::LoadedTheme;

struct SheetCase {
    Theme theme;
    LuckMode luck;
};

std::vector<SheetCase> AllMachines() {
    std::vector<SheetCase> cases;
    for (int32_t n = 1; n <= THEME_COUNT; ++n) {
        for (LuckMode luck : {LuckMode::base, LuckMode::streak})
            cases.push_back({static_cast<Theme>(n), luck});
    }
    return cases;
}

class ExactSheetTest : public ::testing::TestWithParam<SheetCase> {};

TEST_P(ExactSheetTest, ReturnIsTheReferenceReturn) {
    const SheetCase& c = GetParam();
    const int32_t lb = *FixedLuck(c.theme, c.luck);
    const ExactSheet sheet = ComputeExactSheet(c.theme, lb, testing::reference::BET_50);
    const double reference = testing::reference::ExactReturn(c.theme, lb);
    // Two sums of the same terms in another order: equal up to rounding.
    EXPECT_NEAR(sheet.rtp, reference, 1e-11 * reference) << ThemeName(c.theme) << " lb " << lb;
}

TEST_P(ExactSheetTest, FiguresAddUp) {
    const SheetCase& c = GetParam();
    const ExactSheet sheet = ComputeExactSheet(c.theme, *FixedLuck(c.theme, c.luck), 100);
    constexpr double CLOSE = 1e-12;
    EXPECT_NEAR(sheet.moments[0], 1, CLOSE);
    EXPECT_NEAR(std::accumulate(sheet.kind_probability.begin(), sheet.kind_probability.end(), 0.0),
                1, CLOSE);
    EXPECT_NEAR(std::accumulate(sheet.band_probability.begin(), sheet.band_probability.end(), 0.0),
                1, CLOSE);
    EXPECT_NEAR(std::accumulate(sheet.kind_return.begin(), sheet.kind_return.end(), 0.0), sheet.rtp,
                CLOSE * sheet.rtp);
    double shares = 0;
    for (int32_t k = 1; k <= TYPES_COUNT; ++k)
        shares += sheet.KindShare(static_cast<Types>(k));
    EXPECT_NEAR(shares, 1, CLOSE);
    // A spin wins exactly when it returns more than nothing, and a kind is won on every win.
    EXPECT_NEAR(sheet.hit_rate, 1 - sheet.band_probability[0], CLOSE);
    EXPECT_NEAR(sheet.hit_rate, 1 - sheet.kind_probability[static_cast<size_t>(Types::none)],
                CLOSE);
    EXPECT_NEAR(sheet.sd * sheet.sd, sheet.moments[2] - sheet.rtp * sheet.rtp,
                CLOSE * sheet.moments[2]);
    EXPECT_EQ(sheet.stake, 100 * (c.theme == Theme::triplex4 ? 4 : 1));
    EXPECT_GT(sheet.max_win, 0);
    EXPECT_EQ(sheet.bonus_rate > 0, c.theme == Theme::bigbonus);
}

INSTANTIATE_TEST_SUITE_P(Machines, ExactSheetTest, ::testing::ValuesIn(AllMachines()),
                         [](const ::testing::TestParamInfo<SheetCase>& param) {
                             return std::string(ThemeName(param.param.theme)) + "_" +
                                    std::string(LuckModeName(param.param.luck));
                         });

// The four triplex4 machines stop uniformly and apart, a centre line decides a machine's win, and
// c winners of one line are paid c times each. So the spin pays the sum over the centre lines of
// c^2 times the line's win, with the counts c of a multinomial law of 4 draws; its first two
// moments and the chance of no win follow in closed form from the multinomial's factorial moments.
TEST(ExactSheet, FourMachinesGroupedAsTheMultinomialLawSays) {
    LoadedTheme loaded(Theme::triplex4);
    constexpr int32_t BET = 50;
    std::map<std::array<int32_t, 3>, std::pair<double, double>> lines;  // p, win
    const auto L = [&](size_t r) { return static_cast<int32_t>(loaded.tables.REEL[r].size()); };
    const double each = 1.0 / (L(0) * L(1) * L(2));
    for (int32_t x = 0; x < L(0); ++x) {
        for (int32_t y = 0; y < L(1); ++y) {
            for (int32_t z = 0; z < L(2); ++z) {
                loaded.Stop(0, x, y, z);
                GetWin(loaded.tables, loaded.state, 0, BET);
                const auto& items = loaded.state.reel_item[0];
                auto& [p, win] = lines[{items[0][1], items[1][1], items[2][1]}];
                p += each;
                win = static_cast<double>(loaded.state.win_machine[0]);
            }
        }
    }
    constexpr double n1 = 4, n2 = 12, n3 = 24, n4 = 24;  // falling factorials of 4
    double mean = 0, square = 0, idle = 0;
    for (const auto& [key, a] : lines) {
        const auto [p, w] = a;
        if (w == 0) {
            idle += p;
            continue;
        }
        mean += w * (n2 * p * p + n1 * p);  // E[c^2]
        for (const auto& [other, b] : lines) {
            const auto [q, v] = b;
            if (v == 0) continue;
            const double both =
                key == other
                    ? n4 * p * p * p * p + 6 * n3 * p * p * p + 7 * n2 * p * p + n1 * p  // E[c^4]
                    : n4 * p * p * q * q + n3 * (p * p * q + p * q * q) + n2 * p * q;  // E[c^2 d^2]
            square += w * v * both;
        }
    }
    const ExactSheet sheet = ComputeExactSheet(Theme::triplex4, 35, BET);
    const double stake = 4.0 * BET;
    EXPECT_NEAR(sheet.moments[1], mean / stake, 1e-12 * sheet.moments[1]);
    EXPECT_NEAR(sheet.moments[2], square / (stake * stake), 1e-11 * sheet.moments[2]);
    EXPECT_NEAR(1 - sheet.hit_rate, std::pow(idle, 4), 1e-12);
    EXPECT_EQ(sheet.max_win, 4 * 4 * 1000 * BET);  // four machines of three wilds
}

// Small bets truncate: a bet of 1 on x5 pays nothing for a lone cherry (0.4), so that line is a
// kind won without a credit and the figures stay consistent.
TEST(ExactSheet, TruncatedPaysOfSmallBetsAreKindsWithoutCredits) {
    const ExactSheet one = ComputeExactSheet(Theme::x5, 30, 1);
    const ExactSheet fifty = ComputeExactSheet(Theme::x5, 30, 50);
    EXPECT_LT(one.rtp, fifty.rtp);
    EXPECT_LT(one.hit_rate, 1 - one.kind_probability[static_cast<size_t>(Types::none)]);
    EXPECT_NEAR(one.hit_rate, 1 - one.band_probability[0], 1e-12);
}

TEST(ExactSheet, StandardErrorsShrinkWithTheSquareRootOfTheSpins) {
    const ExactSheet sheet = ComputeExactSheet(Theme::rwb, 20, 50);
    EXPECT_NEAR(sheet.RtpError(100), sheet.sd / 10, 1e-15);
    EXPECT_NEAR(sheet.RtpError(400) * 2, sheet.RtpError(100), 1e-15);
    const double p = sheet.hit_rate;
    EXPECT_NEAR(sheet.HitRateError(10000), std::sqrt(p * (1 - p) / 10000), 1e-15);
    EXPECT_GT(sheet.SdError(1000000), 0);
    EXPECT_EQ(FixedLuck(Theme::rwb, LuckMode::live), std::nullopt);
    EXPECT_EQ(FixedLuck(Theme::rwb, LuckMode::streak), 50);
}

}  // namespace
}  // namespace kestrune
