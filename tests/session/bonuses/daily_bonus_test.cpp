// The daily bonus as a player meets it: the dialog at a start, its reveal, the collect, the
// streak over days the game is started on again, and what a damaged store does to it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/element.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/label.hpp"
#include "session/bonuses/bonuses.hpp"
#include "session/state/stored_keys.hpp"
#include "tests/support/kept_folder_game.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_game.hpp"

namespace kestrune {
namespace {

using namespace std::chrono;
using ::testing::Contains;
using ::testing::HasSubstr;

using testing::TextsUnder;

class DailyBonus : public testing::KeptFolderGame {
  protected:
    Element* Dialog() { return run->Find("MainView", "DailyBonus"); }

    // Starts the game on `day`, collects the daily bonus and tells what it paid.
    int64_t CollectOn(int day) {
        Start(testing::Day(day));
        if (Dialog() == nullptr) return 0;
        const int64_t before = run->game().Credit();
        EXPECT_TRUE(run->CollectDaily());
        EXPECT_EQ(Dialog(), nullptr) << "the dialog goes with the collect";
        return run->game().Credit() - before;
    }
};

TEST_F(DailyBonus, GrowsOverFiveConsecutiveDaysAndThenStaysAtFiveTimes) {
    const int64_t paid[] = {500, 1000, 1500, 2000, 2500, 2500, 2500};
    for (int day = 0; day < 7; ++day) {
        SCOPED_TRACE(day);
        EXPECT_EQ(CollectOn(day), paid[day]);
    }
    EXPECT_EQ(Read(run->prefs(), DayKey()), 4);
    EXPECT_EQ(run->game().VIP(), 10 + 20 + 30 + 40 + 50 + 50 + 50);
}

TEST_F(DailyBonus, AMissedDayStartsTheStreakAgain) {
    EXPECT_EQ(CollectOn(0), 500);
    EXPECT_EQ(CollectOn(1), 1000);
    EXPECT_EQ(CollectOn(3), 500);
    EXPECT_EQ(CollectOn(4), 1000);
}

TEST_F(DailyBonus, IsOfferedOncePerUtcDay) {
    EXPECT_EQ(CollectOn(0), 500);
    Start(testing::Day(0, hours{23} + minutes{59}));
    EXPECT_EQ(Dialog(), nullptr);
    Start(testing::Day(1, seconds{0}));  // 00:00 UTC
    EXPECT_NE(Dialog(), nullptr);
}

// A clock set back never pays the day again: the bonus waits for the date it was due on.
TEST_F(DailyBonus, AClockSetBackMakesItWaitLonger) {
    EXPECT_EQ(CollectOn(0), 500);
    const Moment tomorrow = floor<days>(testing::Day(1));
    for (int day : {-1, 0}) {
        SCOPED_TRACE(day);
        Start(testing::Day(day));
        EXPECT_EQ(Dialog(), nullptr);
        EXPECT_EQ(Read(run->prefs(), DailyKey({})), tomorrow);
    }
    EXPECT_EQ(CollectOn(1), 1000) << "the streak goes on on the day it was due";

    // Three days and more back, no clock change explains the date: it counts as damaged, and
    // the bonus is due tomorrow, as after a collect today.
    Start(testing::Day(-2));
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(Read(run->prefs(), DailyKey({})), floor<days>(testing::Day(-1)));
    EXPECT_EQ(CollectOn(-1), 1500) << "and the streak is not lost";
}

// The dialog left open past 00:00 UTC pays the figures it shows, and the streak goes on from
// the day it shows.
TEST_F(DailyBonus, ADialogOpenAcrossMidnightPaysWhatItShows) {
    Store(DayKey(), 1);
    Store(DailyKey({}), floor<days>(testing::Day(0)));
    Start(testing::Day(0, hours{23} + minutes{59} + seconds{50}));
    run->app().Wait(8);
    EXPECT_THAT(TextsUnder(Dialog()), Contains("x2"));
    EXPECT_THAT(TextsUnder(Dialog()), Contains("1,000"));
    EXPECT_THAT(TextsUnder(Dialog()), Contains("20"));

    run->clock.Set(testing::Day(1, seconds{5}));
    ASSERT_TRUE(run->CollectDaily());
    EXPECT_EQ(run->game().Credit(), 2500 + 1000);
    EXPECT_EQ(run->game().VIP(), 20);
    EXPECT_EQ(Read(run->prefs(), DayKey()), 2);
    EXPECT_EQ(CollectOn(2), 1500) << "the next day goes on with the streak";
}

TEST_F(DailyBonus, CannotBeCollectedBeforeTheRevealHasShownTheButton) {
    Start(testing::Day(0));
    run->app().Wait(1);
    run->app().TapName("Collect");
    EXPECT_EQ(run->game().Credit(), 2500);
    EXPECT_TRUE(run->game().GetBonuses().isDailyView);
    ASSERT_TRUE(run->CollectDaily());
    EXPECT_EQ(run->game().Credit(), 3000);
    EXPECT_FALSE(run->game().GetBonuses().isDailyView);
}

TEST_F(DailyBonus, TheRevealEndsOnTodaysTokenAndTheTotalCountedUp) {
    Store(VIPKey(), int64_t{6000});  // rank 2: +100 %
    Store(DayKey(), 2);
    Store(DailyKey({}), floor<days>(testing::Day(0)));
    Start(testing::Day(0));
    run->app().Wait(8);
    const auto texts = TextsUnder(Dialog());
    EXPECT_THAT(texts, Contains("TODAY"));
    EXPECT_THAT(texts, Contains("x3"));
    EXPECT_THAT(texts, Contains("+100%"));
    EXPECT_THAT(texts, Contains("3,000"));  // 2 × 3 × 500
    EXPECT_THAT(texts, Contains("30"));
    Element* today = run->Find("MainView", "Day3");
    ASSERT_NE(today, nullptr);
    EXPECT_FLOAT_EQ(today->scale.x, 1.1f);
    EXPECT_EQ(&today->Parent()->Child(today->Parent()->ChildCount() - 1), today)
        << "today's token is brought to the front";
}

TEST_F(DailyBonus, PaysByTheRankHeldBeforeTheCollect) {
    struct Case {
        int64_t vip;
        int32_t day;  // stored streak, the last collect yesterday
        int64_t credits;
        int64_t points;
    };
    const Case cases[] = {
        {2000, 0, 750, 10},    // Emerald, +50 %
        {50000, 2, 6000, 30},  // Topaz, +300 %, third day
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vip);
        Store(VIPKey(), c.vip);
        Store(CreditKey(), int64_t{0});
        std::filesystem::remove(folder / "playerinfo.dat");
        Store(DayKey(), c.day);
        Store(DailyKey({}), floor<days>(testing::Day(0)));
        EXPECT_EQ(CollectOn(0), c.credits);
        EXPECT_EQ(run->game().VIP(), c.vip + c.points);
    }
}

TEST_F(DailyBonus, AskedAboutTheNewRankWhenItsPointsRaiseIt) {
    Store(VIPKey(), int64_t{1990});
    EXPECT_EQ(CollectOn(0), 500) << "the amount is the rank held before";
    EXPECT_EQ(run->game().Rank(), 1);
    Element* question = &run->stage().FindLayer("MainView")->Child(1);
    EXPECT_THAT(TextsUnder(question), Contains("VIP RANK UP!"));
    EXPECT_THAT(TextsUnder(question), Contains(HasSubstr("EMERALD")));
    Element* badge = run->Find("MainView", "VIP");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->Child(0).GetComponent<Image>()->SpritePath(), "Images/vip_1");
    ASSERT_TRUE(run->app().TapName("Ok"));
    Element& shop_view = *run->stage().FindLayer("ShopView");
    ASSERT_EQ(shop_view.ChildCount(), 1u);
    EXPECT_EQ(shop_view.Child(0).name, "VIP") << "OK opens the VIP screen";
    EXPECT_EQ(run->stage().FindLayer("MainView")->ChildCount(), 1u);
}

// Damaged or edited values: a due bonus is never paid twice, and none stays away for good.
TEST_F(DailyBonus, DamagedStoredValuesFallBackToSafeOnes) {
    Store(TextKey{"daily", ""}, std::string_view("not a date"));
    Start(testing::Day(0));
    EXPECT_EQ(Dialog(), nullptr) << "an unreadable date counts as collected today";
    EXPECT_EQ(CollectOn(1), 500);

    Store(DailyKey({}), floor<days>(testing::Day(4000)));
    Start(testing::Day(2));
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(CollectOn(3), 1000) << "a date years ahead waits only until tomorrow, and the "
                                     "streak the player could not keep up is not lost";

    Store(DayKey(), 57);
    Store(DailyKey({}), floor<days>(testing::Day(4)));
    EXPECT_EQ(CollectOn(4), 2500) << "a damaged streak pays five times at most";
    EXPECT_EQ(Read(run->prefs(), DayKey()), 4);
}

}  // namespace
}  // namespace kestrune
