// A spin from the press to its paid result, on the real game screen, headless, with every draw
// that matters scripted.
#include "play/spin/spin_cycle.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/stored_stops.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/element.hpp"
#include "platform/game_services/desktop_game_services.hpp"
#include "platform/ui/label.hpp"
#include "play/reel/reel.hpp"
#include "play/widgets/number.hpp"
#include "screens/game/game_screen.hpp"
#include "services/game_services/game_service_ids.hpp"
#include "session/game.hpp"
#include "session/state/record_file.hpp"
#include "session/state/stored_keys.hpp"
#include "tests/support/test_game.hpp"

namespace kestrune {
namespace {

using testing::TestGame;
using Draw = testing::ScriptedGameRandom::Draw;

constexpr int64_t CREDITS = 10'000;
constexpr int32_t BET_50 = 50;

// A player with plenty of credits and many spins behind them: no lucky streak is forced, and
// the draw that could start one is scripted not to.
void SetUpPlayer(TestGame& h, int64_t credits = CREDITS) {
    Write(h.prefs(), CreditKey(), credits);
    Write(h.prefs(), SpinCountKey(), 100);
}

// The draws of one spin on `triple` or `deluxe` (30 cells a reel) that stops on `stops`: no
// streak, the uniform draw, each reel let through by luck onto its stop; then the reel sound,
// the first stop time k and the two pauses a of the stop chain.
std::vector<Draw> SpinDraws(const Stops& stops, int32_t k = 20, int32_t a = 5) {
    return {{0, 1000, 500},    {0, 30, 0},  {0, 30, 0},        {0, 30, 0},  {0, 100, 0},
            {0, 30, stops[0]}, {0, 100, 0}, {0, 30, stops[1]}, {0, 100, 0}, {0, 30, stops[2]},
            {0, 3, 0},         {20, 30, k}, {5, 8, a},         {5, 8, a}};
}

// The review question's draw after a paid win: not asked.
constexpr Draw NO_REVIEW{0, 100, 99};

bool SpinEnded(const Game& game) {
    return !game.GetSpinCycle().isSpinning;
}

TEST(SpinCycle, AWinAndALossTakeAndSaveTheStakeAtOnceAndSaveTheResult) {
    const struct {
        const char* name;
        Stops stops;
        int64_t win;
    } cases[] = {
        // Three red sevens on the centre line pay 80 bets.
        {"three red sevens", {10, 8, 4}, 80 * BET_50},
        {"three blanks", {1, 1, 1}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestGame h;
        SetUpPlayer(h);
        testing::SignInBefore(h.folder(), "Tester");
        Game& game = h.Open(Theme::triple);
        h.random.Script(SpinDraws(c.stops));
        if (c.win > 0) h.random.Script({NO_REVIEW});
        const auto record = h.folder() / std::string(RECORD_FILE_NAME);

        ASSERT_TRUE(h.app().TapName("SpinButton"));
        // The stake is taken, shown and saved at once, so quitting mid-spin does not give it back.
        EXPECT_TRUE(game.GetSpinCycle().isSpinning);
        EXPECT_EQ(game.Credit(), CREDITS - BET_50);
        EXPECT_EQ(game.GetGameScreen().creditNumber_game->Shown(), CREDITS - BET_50);
        EXPECT_EQ(Read(h.prefs(), CreditKey()), CREDITS - BET_50);
        EXPECT_EQ(ReadRecordFile(record).data.credit, CREDITS - BET_50);
        EXPECT_EQ(game.spin._win, c.win);

        ASSERT_TRUE(h.WaitUntil([&] { return SpinEnded(game); }, 20));
        const int64_t after = CREDITS - BET_50 + c.win;
        EXPECT_EQ(game.Credit(), after);
        EXPECT_EQ(game.GetGameScreen().creditNumber_game->Shown(), after);
        EXPECT_EQ(game.GetGameScreen().winNumber->text, c.win > 0 ? "4,000" : "0");
        EXPECT_EQ(Read(h.prefs(), CreditKey()), after);
        const RecordFileRead file = ReadRecordFile(record);
        EXPECT_EQ(file.status, RecordFileRead::Status::Good);
        EXPECT_EQ(file.data.credit, after);
        EXPECT_EQ(Read(h.prefs(), WinAllKey()), c.win);
        EXPECT_EQ(Read(h.prefs(), ThemeIndexKey()), 3);  // triple is the fourth in the lobby
        EXPECT_EQ(Read(h.prefs(), BetIndexKey()), 0);
        EXPECT_EQ(Read(h.prefs(), SpinCountKey()), 101);
        EXPECT_EQ(Read(h.prefs(), SpinCountKey(3)), 1);
        EXPECT_EQ(Read(h.prefs(), ReelKey(3, 0, "")), StoredStopsText(c.stops));
        // A win posts the total won to the leaderboard; a loss posts nothing.
        const ServicePlayer* player = h.game_services()->Record().Find("Tester");
        ASSERT_NE(player, nullptr);
        const PlayerScore* posted = player->Score(GameServiceIds::leaderboard_total_wins);
        EXPECT_EQ(posted != nullptr, c.win > 0);
        if (posted != nullptr) {
            EXPECT_EQ(posted->value, c.win);
        }
        EXPECT_TRUE(h.random.mismatches.empty()) << h.random.mismatches.front();
        EXPECT_EQ(h.random.Pending(), 0u);
    }
}

// Frame by frame, what the reels of machine 0 did: when each got its stop order, what it still
// had to pass then, when it came to rest, and when the spin reached its end (StopSpin).
struct SpinTrace {
    std::array<int64_t, 3> ordered{-1, -1, -1};
    std::array<int32_t, 3> steps{};
    std::array<int64_t, 3> stopped{-1, -1, -1};
    std::array<int32_t, 3> centre_at_order{};
    int64_t pressed = 0;
    int64_t ended = -1;
};

SpinTrace TraceSpin(Theme theme, const Stops& stops) {
    TestGame h;
    SetUpPlayer(h);
    Game& game = h.Open(theme);
    h.random.Script(SpinDraws(stops));
    h.random.Script({NO_REVIEW});
    SpinTrace trace;
    trace.pressed = h.FrameCount();
    game.OnSpin();
    for (int frame = 0; frame < 600 && trace.ended < 0; ++frame) {
        h.app().Frames(1);
        for (std::size_t r = 0; r < 3; ++r) {
            const Reel& reel = *game.GetGameScreen().reelObject[0][r].Get();
            if (trace.ordered[r] < 0 && reel.StopIndex() >= 0) {
                trace.ordered[r] = h.FrameCount();
                trace.centre_at_order[r] = reel.ItemAt(3)->GetIndex();
                const auto n = static_cast<int32_t>(reel.ItemCount());
                trace.steps[r] = (reel.StopIndex() - trace.centre_at_order[r] + n) % n;
            }
            if (trace.stopped[r] < 0 && trace.ordered[r] >= 0 && !reel.IsSpinning()) {
                trace.stopped[r] = h.FrameCount();
            }
        }
        if (!game.GetSpinCycle().isSpinning || game.GetSpinCycle().isRunLineEffect)
            trace.ended = h.FrameCount();
    }
    return trace;
}

TEST(SpinCycle, ReelsStopStrictlyLeftToRightEachOrderedByItsNeighbour) {
    const SpinTrace trace = TraceSpin(Theme::triple, {7, 19, 25});
    for (std::size_t r = 0; r < 3; ++r)
        ASSERT_GE(trace.stopped[r], 0) << r;
    EXPECT_LT(trace.stopped[0], trace.stopped[1]);
    EXPECT_LT(trace.stopped[1], trace.stopped[2]);
    // Reel 0 is ordered k = 20 cells' time (0.6 s) after the press; each next reel what its
    // neighbour still had to pass plus a = 5 cells later (both rounded up to whole frames).
    EXPECT_EQ(trace.ordered[0] - trace.pressed, 36);
    for (std::size_t r = 0; r < 2; ++r) {
        const double gap = (trace.steps[r] + 5) * 0.03 * 60;
        EXPECT_NEAR(static_cast<double>(trace.ordered[r + 1] - trace.ordered[r]), gap, 1.0) << r;
    }
}

TEST(SpinCycle, TheShortestSpinReachesItsResultAfterOnePointTwoSeconds) {
    // Each reel's stop is made the cell already in its centre slot when its order comes: found
    // one reel at a time, since a reel's order waits for its neighbour's travel.
    Stops stops{7, 19, 25};
    for (std::size_t r = 0; r < 3; ++r) {
        stops[r] = TraceSpin(Theme::triple, stops).centre_at_order[r];
    }
    const SpinTrace shortest = TraceSpin(Theme::triple, stops);
    EXPECT_EQ(shortest.steps, (std::array<int32_t, 3>{0, 0, 0}));
    // 0.60 s to the first order, 2 x 0.15 s for the chain, 3 x 0.1 s of settling; a frame is
    // lost where a reel rests at the fixed step after its order.
    const double seconds = static_cast<double>(shortest.ended - shortest.pressed) / 60;
    EXPECT_NEAR(seconds, 1.2, 2.0 / 60);
}

TEST(SpinCycle, NudgedReelsSlideOneAfterAnotherAndAreStoredWhereTheyRest) {
    // deluxe: on reel 0 stop 3 has the 41 above it (slides down), on reel 1 stop 3 has the 52
    // below it (slides up); reel 2 at 5 has no nudge.
    TestGame h;
    SetUpPlayer(h);
    Game& game = h.Open(Theme::deluxe);
    h.random.Script(SpinDraws({3, 3, 5}));
    game.OnSpin();
    EXPECT_EQ(game.spin.reel_adjust[0], (std::array<int32_t, 3>{-1, 1, 0}));
    std::array<int64_t, 3> slide_began{-1, -1, -1};
    std::array<int64_t, 3> slide_ended{-1, -1, -1};
    for (int frame = 0; frame < 600 && game.GetSpinCycle().isSpinning; ++frame) {
        h.app().Frames(1);
        for (std::size_t r = 0; r < 2; ++r) {
            const Reel& reel = *game.GetGameScreen().reelObject[0][r].Get();
            if (slide_began[r] < 0 && reel.IsAdjusting()) slide_began[r] = h.FrameCount();
            if (slide_began[r] >= 0 && slide_ended[r] < 0 && !reel.IsAdjusting()) {
                slide_ended[r] = h.FrameCount();
            }
        }
    }
    ASSERT_FALSE(game.GetSpinCycle().isSpinning);
    ASSERT_GE(slide_ended[1], 0);
    EXPECT_LE(slide_ended[0], slide_began[1]);
    EXPECT_NEAR(static_cast<double>(slide_ended[0] - slide_began[0]) / 60, 0.3, 2.0 / 60);
    EXPECT_EQ(game.GetGameScreen().reelObject[0][0]->ShownIndex(0), 4);
    EXPECT_EQ(game.GetGameScreen().reelObject[0][1]->ShownIndex(0), 2);
    EXPECT_EQ(game.GetGameScreen().reelObject[0][2]->ShownIndex(0), 5);
    EXPECT_EQ(Read(h.prefs(), ReelKey(5, 0, "")), "4|2|5");
    EXPECT_TRUE(h.random.mismatches.empty()) << h.random.mismatches.front();
}

TEST(SpinCycle, TooFewCreditsRefuseTheSpinAndOfferFreeCredits) {
    const struct {
        int64_t credits;
        bool is_accepted;
    } cases[] = {{BET_50, true}, {BET_50 - 1, false}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.credits);
        TestGame h;
        SetUpPlayer(h, c.credits);
        Game& game = h.Open(Theme::x5);
        game.OnSpin();
        EXPECT_EQ(game.GetSpinCycle().isSpinning, c.is_accepted);
        const bool is_offered =
            game.shopView->ChildCount() == 1 && game.shopView->Child(0).name == "Free";
        EXPECT_EQ(is_offered, !c.is_accepted);
        EXPECT_EQ(game.Credit(), c.is_accepted ? 0 : c.credits);
    }
}

TEST(SpinCycle, DamagedStoredValuesFallBackAndTheMachineStillPlays) {
    constexpr int32_t INT32_TOP = std::numeric_limits<int32_t>::max();
    constexpr int64_t INT64_TOP = std::numeric_limits<int64_t>::max();
    const struct {
        const char* name;
        void (*damage)(SecurePrefs&);
        Stops shown;      // x5's reels as the machine opens
        int32_t spins;    // "SpinCount" after the spin
        int64_t win_all;  // "WinAll" after the spin; -1: the spin's win
    } cases[] = {
        {"stops that are not numbers",
         [](SecurePrefs& p) { Write(p, ReelKey(1, 0, ""), "a|b|c"); },
         {17, 2, 17},
         1,
         -1},
        {"stops outside the strips",
         [](SecurePrefs& p) { Write(p, ReelKey(1, 0, ""), "5|99|-1"); },
         {17, 2, 17},
         1,
         -1},
        {"a bet index above the ladder",
         [](SecurePrefs& p) { Write(p, BetIndexKey(), 99); },
         {17, 2, 17},
         1,
         -1},
        {"a bet index below it",
         [](SecurePrefs& p) { Write(p, BetIndexKey(), -4); },
         {17, 2, 17},
         1,
         -1},
        {"counters at their limits",
         [](SecurePrefs& p) {
             Write(p, SpinCountKey(), INT32_TOP);
             Write(p, SpinCountKey(1), INT32_TOP);
             Write(p, WinAllKey(), INT64_TOP);
         },
         {17, 2, 17},
         INT32_TOP,
         INT64_TOP},
        {"a counter stored as text",
         [](SecurePrefs& p) { p.SetString(SpinCountKey().name, "many"); },
         {17, 2, 17},
         1,
         -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestGame h;
        Write(h.prefs(), CreditKey(), CREDITS);
        c.damage(h.prefs());
        Game& game = h.Open(Theme::x5);
        for (std::size_t r = 0; r < 3; ++r) {
            EXPECT_EQ(game.GetGameScreen().reelObject[0][r]->ShownIndex(0), c.shown[r]) << r;
        }
        EXPECT_EQ(game.GetGameScreen().betNumber->text, "50");
        game.OnSpin();
        ASSERT_TRUE(game.GetSpinCycle().isSpinning);
        const int64_t win = game.spin._win;
        ASSERT_TRUE(h.WaitUntil([&] { return SpinEnded(game); }, 30));
        EXPECT_EQ(game.Credit(), CREDITS - BET_50 + win);
        EXPECT_EQ(Read(h.prefs(), BetIndexKey()), 0);
        EXPECT_EQ(Read(h.prefs(), SpinCountKey()), c.spins);
        EXPECT_EQ(Read(h.prefs(), WinAllKey()), c.win_all < 0 ? win : c.win_all);
        const auto lengths = std::array<int32_t, 3>{22, 22, 22};
        EXPECT_TRUE(ParseStoredStops(Read(h.prefs(), ReelKey(1, 0, "")), lengths).has_value());
    }
}

TEST(SpinCycle, AnAdRewardDuringTheCountUpEndsTheSpinAndAutoSpinGoesOn) {
    for (const bool is_auto : {false, true}) {
        SCOPED_TRACE(is_auto);
        TestGame h;
        SetUpPlayer(h);
        Game& game = h.Open(Theme::triple);
        h.random.Script(SpinDraws({10, 8, 4}));
        h.random.Script({NO_REVIEW});
        game.OnSpin();
        if (is_auto) game.OnHoldButton(true);
        ASSERT_TRUE(h.WaitUntil([&] { return game.GetSpinCycle().isRunLineEffect; }, 10));
        h.app().Frames(20);  // counting up
        ASSERT_TRUE(game.GetGameScreen().creditNumber_game->HasPendingCompletion());
        const uint64_t paid_spin = game.GetSpinCycle().SpinNumber();

        // A finished rewarded video re-targets the count-up mid-way.
        game.wallet.ChangeCredit(CreditEvent::RewardedVideo, 300);
        EXPECT_FALSE(game.GetSpinCycle().isRunLineEffect);
        EXPECT_EQ(game.GetSpinCycle().isSpinning, is_auto);
        EXPECT_EQ(game.GetSpinCycle().SpinNumber(), paid_spin + (is_auto ? 1 : 0));
        const int64_t stake = is_auto ? BET_50 : 0;
        EXPECT_EQ(game.Credit(), CREDITS - BET_50 + 80 * BET_50 + 300 - stake);
        EXPECT_EQ(game.GetGameScreen().creditNumber_game->Target(), game.Credit());
    }
}

TEST(SpinCycle, AMachineReopensWhereItsReelSetsLastRested) {
    TestGame h;
    SetUpPlayer(h);
    Game& game = h.Open(Theme::triplex4);
    const std::array<Stops, 4> first = {{{2, 10, 6}, {10, 8, 4}, {10, 8, 4}, {2, 10, 6}}};
    for (std::size_t m = 0; m < 4; ++m) {
        for (std::size_t r = 0; r < 3; ++r)
            EXPECT_EQ(game.GetGameScreen().reelObject[m][r]->ShownIndex(0), first[m][r]) << m << r;
    }
    EXPECT_EQ(game.tables.MACHINE, 4);
    game.OnSpin();
    ASSERT_TRUE(h.WaitUntil([&] { return SpinEnded(game); }, 30));
    std::array<Stops, 4> rested{};
    for (std::size_t m = 0; m < 4; ++m)
        rested[m] = game.spin.reel_index[m];

    game.StartGame(Theme::x5);
    EXPECT_EQ(game.tables.MACHINE, 1);
    EXPECT_FALSE(game.GetGameScreen().reelObject[1][0]);
    game.StartGame(Theme::triplex4);
    for (std::size_t m = 0; m < 4; ++m) {
        for (std::size_t r = 0; r < 3; ++r)
            EXPECT_EQ(game.GetGameScreen().reelObject[m][r]->ShownIndex(0), rested[m][r]) << m << r;
    }
}

// On the four-machine theme each machine stops on its own time; the reel sound plays until the
// last of them rests.
TEST(SpinCycle, TheReelSoundLastsUntilTheLastMachineRests) {
    TestGame h;
    SetUpPlayer(h);
    Game& game = h.Open(Theme::triplex4);
    game.OnSpin();
    ASSERT_TRUE(game.reelSource->IsPlaying());
    int frames_with_some_at_rest = 0;
    while (
        std::ranges::any_of(game.GetSpinCycle().status_machine, [](int32_t s) { return s == 1; })) {
        if (std::ranges::any_of(game.GetSpinCycle().status_machine,
                                [](int32_t s) { return s == 0; })) {
            ++frames_with_some_at_rest;
            ASSERT_TRUE(game.reelSource->IsPlaying()) << "machines still spin";
        }
        ASSERT_LT(h.FrameCount(), 60 * 30);
        h.app().Frames(1);
    }
    EXPECT_GT(frames_with_some_at_rest, 0) << "the machines came to rest one after another";
    EXPECT_FALSE(game.reelSource->IsPlaying());
}

}  // namespace
}  // namespace kestrune
