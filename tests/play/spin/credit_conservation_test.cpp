// Credits are neither made nor lost over long runs of auto-spin: what the player ends with is
// what they began with, less every stake, plus every win the engine drew, and the stored record
// agrees. The win of each spin is read from the engine's outcome, not from the screen.
//
// Each machine is a test of its own, CONSERVATION_SPINS spins long (some seconds each, with the
// player's folder in memory: every spin saves); KESTRUNE_LONG_RUN_SPINS in the environment asks
// for another count.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/app/app.hpp"
#include "platform/core/clock.hpp"
#include "play/spin/spin_cycle.hpp"
#include "session/game.hpp"
#include "session/state/record_file.hpp"
#include "session/state/stored_keys.hpp"
#include "tests/support/test_game.hpp"

namespace kestrune {
namespace {

using testing::TestGame;

// Frames of a tenth of a second: the reels still move on their fixed steps of 0.005 s, twenty a
// frame, and the game's waits end at the first frame past them, so a spin plays as it does at
// 60 frames a second, only with fewer frames to run.
class TenthSecondClock final : public Clock {
  public:
    std::int64_t NextFrameNs() override { return NS_PER_SECOND / 10; }
};

constexpr int64_t CONSERVATION_SPINS = 10'000;
constexpr int64_t START_CREDITS = 100'000'000;

int64_t SpinsAsked() {
    const char* text = std::getenv("KESTRUNE_LONG_RUN_SPINS");
    if (text == nullptr) return CONSERVATION_SPINS;
    const int64_t spins = std::strtoll(text, nullptr, 10);
    return spins > 0 && spins <= 1'000'000 ? spins : CONSERVATION_SPINS;
}

struct AutoSpinRun {
    int64_t spins = 0;
    int64_t wins = 0;
};

// Auto-spin until `spins` spins have been paid; every spin's win as the engine drew it.
AutoSpinRun AutoSpin(TestGame& h, Game& game, int64_t spins) {
    AutoSpinRun run;
    game.OnHoldButton(true);
    uint64_t number = game.GetSpinCycle().SpinNumber();
    int64_t win = game.spin._win;
    // A spin lasts over a second, so each one is seen in a frame of its own; when the next
    // one has begun, the one before it was paid.
    while (run.spins < spins - 1) {
        h.app().Frames(1);
        if (game.GetSpinCycle().SpinNumber() != number) {
            run.spins += static_cast<int64_t>(game.GetSpinCycle().SpinNumber() - number);
            run.wins += win;
            EXPECT_EQ(game.GetSpinCycle().SpinNumber(), number + 1)
                << "two spins began in one frame";
        }
        number = game.GetSpinCycle().SpinNumber();
        win = game.spin._win;
        if (!game.GetSpinCycle().isAuto) {
            ADD_FAILURE() << "auto-spin stopped after " << run.spins << " spins";
            return run;
        }
    }
    game.OnHoldButton(false);
    EXPECT_TRUE(h.WaitUntil([&] { return !game.GetSpinCycle().isSpinning; }, 60))
        << "the last spin never ended";
    run.spins += 1;
    run.wins += game.spin._win;
    return run;
}

class CreditConservation : public ::testing::TestWithParam<Theme> {};

TEST_P(CreditConservation, LongAutoSpinRunsKeepEveryCredit) {
    const int64_t spins = SpinsAsked();
    const Theme theme = GetParam();
    TestGame h({.seed = 20240601});
    Write(h.prefs(), CreditKey(), START_CREDITS);
    Write(h.prefs(), IsReviewKey(), true);
    Game& game = h.Open(theme);
    h.app().GetApp().SetClock(std::make_unique<TenthSecondClock>());
    const int64_t stake = int64_t{50} * game.tables.MACHINE;
    const AutoSpinRun run = AutoSpin(h, game, spins);
    EXPECT_EQ(run.spins, spins);
    const int64_t end = START_CREDITS - run.spins * stake + run.wins;
    EXPECT_EQ(game.Credit(), end);
    EXPECT_EQ(Read(h.prefs(), CreditKey()), end);
    const RecordFileRead file = ReadRecordFile(h.folder() / std::string(RECORD_FILE_NAME));
    EXPECT_EQ(file.status, RecordFileRead::Status::Good);
    EXPECT_EQ(file.data.credit, end);
    EXPECT_EQ(Read(h.prefs(), WinAllKey()), run.wins);
    EXPECT_EQ(Read(h.prefs(), SpinCountKey()), run.spins);
    EXPECT_EQ(Read(h.prefs(), SpinCountKey(static_cast<int32_t>(theme))), run.spins);
    EXPECT_GT(run.wins, 0);
}

// The four-machine theme, the bonus wheel's, and one with nudges.
INSTANTIATE_TEST_SUITE_P(Machines, CreditConservation,
                         ::testing::Values(Theme::triplex4, Theme::bigbonus, Theme::deluxe),
                         [](const ::testing::TestParamInfo<Theme>& machine) {
                             return std::string(ThemeName(machine.param));
                         });

}  // namespace
}  // namespace kestrune
