// The hourly bonus: its countdown in the lobby, refreshed once per whole second, ready after
// its wait, collected once, and kept over a start of the game.
#include <gtest/gtest.h>

#include "platform/core/element.hpp"
#include "platform/input/button.hpp"
#include "platform/ui/label.hpp"
#include "play/widgets/float.hpp"
#include "play/widgets/number.hpp"
#include "session/bonuses/bonuses.hpp"
#include "session/state/stored_keys.hpp"
#include "tests/support/kept_folder_game.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_game.hpp"

namespace kestrune {
namespace {

using namespace std::chrono;

class HourlyBonus : public testing::KeptFolderGame {
  protected:
    void SetUp() override { Start(testing::Day(0)); }

    std::string Countdown() {
        Element* time = run->Find("MainView", "HourlyBonusTime");
        return time != nullptr ? time->GetComponent<Label>()->text : "(none)";
    }
    bool IsButtonClickable() {
        Element* button = run->Find("MainView", "HourlyButton");
        return button != nullptr && button->GetComponent<Button>()->IsInteractable();
    }
    // Moves the wall clock and lets a frame see it.
    void Pass(system_clock::duration by) {
        run->clock.Advance(by);
        run->app().Frames(1);
    }

    WallClock::TimePoint Now() const { return run->clock.UtcNow(); }
};

TEST_F(HourlyBonus, ANewPlayersFirstOneCountsDownTenMinutesOncePerWholeSecond) {
    EXPECT_EQ(Countdown(), "10:00");
    Pass(milliseconds{999});
    EXPECT_EQ(Countdown(), "10:00");
    Pass(milliseconds{1});
    EXPECT_EQ(Countdown(), "09:59");
    Pass(milliseconds{600});
    EXPECT_EQ(Countdown(), "09:59") << "the text changes only with a new whole second";
    Pass(milliseconds{400});
    EXPECT_EQ(Countdown(), "09:58");
    EXPECT_FALSE(IsButtonClickable());
    EXPECT_FALSE(run->game().isHourly);
}

TEST_F(HourlyBonus, IsReadyAfterItsWaitAndPaysOnce) {
    Pass(minutes{10});
    EXPECT_EQ(Countdown(), "00:00") << "due only once the moment has passed";
    Pass(milliseconds{1250});  // collected a quarter of a second into a second
    EXPECT_TRUE(run->game().isHourly);
    EXPECT_EQ(Countdown(), "COLLECT");
    EXPECT_TRUE(IsButtonClickable());
    Element* coin = run->Find("MainView", "Hourly Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_TRUE(coin->GetComponent<Float>()->isFloating);

    // The lobby's button leads to the free-credits screen, where it is collected (once the
    // first start's daily dialog is out of the way).
    ASSERT_TRUE(run->CollectDaily());
    ASSERT_TRUE(run->app().TapName("HourlyButton"));
    Element& shop_view = *run->stage().FindLayer("ShopView");
    ASSERT_EQ(shop_view.ChildCount(), 1u);
    EXPECT_EQ(shop_view.Child(0).name, "Free");

    run->game().GetHourly();
    run->game().GetHourly();  // a second tap finds it collected
    EXPECT_EQ(run->game().Credit(), 3500);
    EXPECT_FALSE(run->game().isHourly);
    EXPECT_EQ(Countdown(), "59:59");
    EXPECT_FALSE(IsButtonClickable());
    EXPECT_FALSE(coin->GetComponent<Float>()->isFloating);
    EXPECT_FLOAT_EQ(coin->position.y, 20);
    EXPECT_EQ(Read(run->prefs(), HourlyKey({})), floor<seconds>(Now()) + hours{1});
    run->app().Wait(3);
    Element* credits = run->Find("MainView", "Credit");
    EXPECT_EQ(credits->GetComponent<Number>()->Shown(), 3500) << "the lobby counts up to it";

    // Started again half an hour later: the wait goes on, nothing is paid again.
    Start(floor<seconds>(Now()) + minutes{30});
    EXPECT_FALSE(run->game().isHourly);
    EXPECT_EQ(Countdown(), "30:00");
    EXPECT_EQ(run->game().Credit(), 3500);
}

// Every screen that shows the bonus keeps its own button up to date while it is there; a screen
// that went is forgotten, however often it was shown.
TEST_F(HourlyBonus, AScreensButtonFollowsTheCountdownWhileItIsThereAndIsForgottenWhenItGoes) {
    ASSERT_TRUE(run->CollectDaily());
    Bonuses& bonuses = run->game().GetBonuses();
    EXPECT_EQ(bonuses.HourlyButtonCount(), 1u) << "the lobby's";
    for (int shown = 0; shown < 3; ++shown) {
        run->game().ShowFree();
        EXPECT_EQ(bonuses.HourlyButtonCount(), 2u);
        Pass(seconds{1});
        EXPECT_EQ(testing::TextOf(run->Find("ShopView", "Free"), "HourlyText"), Countdown());
        ASSERT_TRUE(run->app().TapSprite("Images/bt_close"));
        run->app().Wait(1);
        ASSERT_EQ(run->Find("ShopView", "Free"), nullptr);
    }
    Pass(seconds{1});
    EXPECT_EQ(bonuses.HourlyButtonCount(), 1u);
}

// The wait is measured against the stored moment, and the countdown shows the minutes and
// seconds of it, not its hours.
TEST_F(HourlyBonus, AClockSetBackMakesItWaitLongerAndShowsTheMinutesOfTheWait) {
    const Moment due = floor<seconds>(Now()) + minutes{10};
    Pass(seconds{5});
    EXPECT_EQ(Countdown(), "09:55");
    Pass(-hours{2});  // the moment now lies 2:09:55 ahead
    EXPECT_EQ(Read(run->prefs(), HourlyKey({})), due);
    EXPECT_EQ(Countdown(), "09:55");
    Pass(seconds{1});
    EXPECT_EQ(Countdown(), "09:54") << "the countdown goes on at once";
    Pass(minutes{10});
    EXPECT_FALSE(run->game().isHourly) << "two more hours to wait";
    EXPECT_EQ(Countdown(), "59:54");

    // Started again with the clock two days back: no clock change puts a collect's moment a
    // day ahead, so it counts as damaged and the wait is an hour from now.
    Start(Now() - days{2});
    EXPECT_EQ(Read(run->prefs(), HourlyKey({})), floor<seconds>(Now()) + hours{1});
    EXPECT_FALSE(run->game().isHourly);
}

}  // namespace
}  // namespace kestrune
