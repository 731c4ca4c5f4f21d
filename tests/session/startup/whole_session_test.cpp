// A whole session from a fresh player's folder, then the game started again on that folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/element.hpp"
#include "platform/ui/label.hpp"
#include "play/spin/spin_cycle.hpp"
#include "play/widgets/number_format.hpp"
#include "screens/lobby/lobby.hpp"
#include "screens/lobby/paging.hpp"
#include "session/bonuses/bonuses.hpp"
#include "session/lobby/lobby_keys.hpp"
#include "session/state/stored_keys.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_game.hpp"

namespace kestrune {
namespace {

using namespace std::chrono;

struct Kept {
    int64_t credits, vip;
    int32_t bet, page, streak;
    friend bool operator==(const Kept&, const Kept&) = default;
};

// What the player left: the page is the one the lobby opens at next (a spin's result stores
// the machine played).
Kept KeptOf(testing::TestGame& run) {
    Game& game = run.game();
    return {game.Credit(), game.VIP(), game.GetSpinCycle().BetIndex(),
            UsableLobbyPage(Read(run.prefs(), ThemeIndexKey())), Read(run.prefs(), DayKey())};
}

constexpr int SPINS = 20;
constexpr int64_t BET = 100;  // one step up the ladder

TEST(WholeSession, TheDailyAMachineTheHourlyAndEverythingKeptForTheNextStart) {
    testing::TempFolder folder;
    Kept kept{};
    WallClock::TimePoint left{};
    {
        testing::TestGame run(folder.Path());
        Game& game = run.Start();
        ASSERT_TRUE(run.CollectDaily());
        EXPECT_EQ(game.Credit(), 3000);

        // Two pages on, open the machine in the middle, a step up the bet, twenty spins by the
        // button, each to its end, and back.
        HandleLobbyKey(game, SDLK_RIGHT);
        HandleLobbyKey(game, SDLK_RIGHT);
        run.app().Wait(1.5);
        ASSERT_TRUE(run.app().TapName("x2345"));
        EXPECT_TRUE(game.isPlaying);
        EXPECT_EQ(game.tables._theme, Theme::x2345);
        ASSERT_TRUE(run.app().TapName("BetPlusButton"));
        for (int spin = 0; spin < SPINS; ++spin) {
            SCOPED_TRACE(spin);
            ASSERT_TRUE(run.app().TapName("SpinButton"));
            ASSERT_TRUE(game.GetSpinCycle().isSpinning);
            ASSERT_TRUE(run.WaitUntil([&] { return !game.GetSpinCycle().isSpinning; }, 30));
        }
        const int64_t won = Read(run.prefs(), WinAllKey());
        EXPECT_EQ(Read(run.prefs(), SpinCountKey()), SPINS);
        EXPECT_EQ(game.Credit(), 3000 - SPINS * BET + won);
        ASSERT_TRUE(run.app().TapName("LobbyButton"));
        EXPECT_FALSE(game.isPlaying);
        EXPECT_EQ(game.GetLobby().Pager()->CurrentPage(), 2);

        // The clock passes the hourly bonus; the lobby's button opens the free-credits screen,
        // where it is collected, and the screen is closed.
        run.clock.Advance(minutes{10} + seconds{1});
        run.app().Frames(1);
        ASSERT_TRUE(game.isHourly);
        ASSERT_TRUE(run.app().TapName("HourlyButton"));
        ASSERT_TRUE(run.app().TapName("HourlyBonus"));
        EXPECT_EQ(game.Credit(), 3000 - SPINS * BET + won + 500);
        EXPECT_FALSE(game.isHourly);
        ASSERT_TRUE(run.app().TapSprite("Images/bt_close"));
        run.app().Wait(1);
        EXPECT_EQ(game.shopView->ChildCount(), 0u);
        kept = KeptOf(run);
        left = run.clock.UtcNow();
    }
    testing::TestGame again(folder.Path(), {.now = left + minutes{5}});
    again.Start();
    EXPECT_FALSE(again.game().GetBonuses().isDailyView);
    EXPECT_EQ(KeptOf(again), kept);
    EXPECT_EQ(again.game().GetLobby().Pager()->CurrentPage(), kept.page);
    EXPECT_EQ(kept.streak, 1);
    EXPECT_EQ(kept.vip, 10);
    EXPECT_EQ(kept.bet, 1);
    EXPECT_EQ(kept.page, 2);
    EXPECT_EQ(again.Find("MainView", "Credit")->GetComponent<Label>()->text,
              FormatNumber(kept.credits));
    EXPECT_EQ(again.Find("MainView", "HourlyBonusTime")->GetComponent<Label>()->text, "55:00");
}

}  // namespace
}  // namespace kestrune

namespace kestrune {
namespace {

// Closing the window is a leave: the come-back reminders count from it, not from the start.
TEST(WholeSession, ClosingTheWindowSendsTheRemindersFromThatMoment) {
    testing::TestGame run;
    run.Start();
    const auto reminder = [&run] { return run.notifications().Current().Find(24); };
    ASSERT_NE(reminder(), nullptr);
    const LocalMoment at_start = reminder()->notification.fire_time;

    run.clock.Advance(hours{5});
    run.app().GetApp().Quit();
    EXPECT_EQ(run.app().GetApp().Run(), 0);
    EXPECT_EQ(reminder()->notification.fire_time, at_start + hours{5});
}

// Turned off, the reminders leave nothing scheduled; turned on again, the whole set is back.
TEST(WholeSession, RemindersSwitchedOffLeaveNothingScheduled) {
    testing::TestGame run;
    Game& game = run.Start();
    ASSERT_FALSE(run.notifications().Current().notifications.empty());
    game.is_reminders = false;
    game.SendNotifications();
    EXPECT_TRUE(run.notifications().Current().notifications.empty());
    game.is_reminders = true;
    game.SendNotifications();
    EXPECT_NE(run.notifications().Current().Find(24), nullptr);
}

}  // namespace
}  // namespace kestrune
