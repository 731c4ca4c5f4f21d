#include <initializer_list>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/headless_app.hpp"
#include "platform/core/stage.hpp"
#include "platform/notifications/desktop_notifications.hpp"
#include "platform/notifications/desktop_notifier.hpp"
#include "platform/system/utc_text.hpp"
#include "session/bonuses/bonuses.hpp"
#include "session/game.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_game.hpp"

namespace kestrune {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;
using testing::TestGame;

sys_seconds Utc(int y, unsigned m, unsigned d, int hh = 0, int mm = 0) {
    return sys_days{year{y} / m / d} + hours{hh} + minutes{mm};
}

// The hours drawn for the dated reminders, from 12 to 20, in order.
std::vector<testing::ScriptedGameRandom::Draw> Hours(std::initializer_list<int32_t> hours) {
    std::vector<testing::ScriptedGameRandom::Draw> draws;
    for (const int32_t hour : hours)
        draws.push_back({.a = 12, .b = 21, .value = hour});
    return draws;
}

Game& MadeAtUtcPlusOne(TestGame& h, NotificationService& service) {
    h.clock.offset = hours{1};
    h.UseNotificationService(service);
    return h.Make();
}

// A controller on a headless stage with a player's folder, a clock at 10:00 local (UTC+1) on
// 23 December 2026, scripted hours and the desktop notification service of a headless run; its
// first frame has not run.
class GameNotificationsTest : public ::testing::Test {
  protected:
    GameNotificationsTest()
        : h({.now = Utc(2026, 12, 23, 9)}),
          service(folder.Path(), h.clock, std::make_unique<NoDesktopNotifier>("headless run"),
                  LogSink{}),
          game(MadeAtUtcPlusOne(h, service)) {}

    // Every id the service holds, with its fire time and status.
    std::map<int32_t, std::string> Fires() const {
        std::map<int32_t, std::string> fires;
        for (const auto& n : service.Current().notifications) {
            fires[n.id] = FormatLocal(n.notification.fire_time) +
                          (n.status == NotificationStatus::Delivered ? " delivered" : "");
        }
        return fires;
    }

    TestGame h;
    testing::TempFolder folder;  // the service's schedule
    DesktopNotifications service;
    Game& game;
    testing::SetClock& clock = h.clock;
    testing::ScriptedGameRandom& random = h.random;
};

TEST_F(GameNotificationsTest, TheChannelIsRegisteredWhenTheControllerIsMade) {
    ASSERT_EQ(service.Current().channels.size(), 1u);
    const NotificationChannel& channel = service.Current().channels[0];
    EXPECT_EQ(channel.id, "default_channel");
    EXPECT_EQ(channel.name, "Default Channel");
    EXPECT_EQ(channel.description, "Generic notifications");
    EXPECT_EQ(channel.importance, NotificationImportance::Default);
}

TEST_F(GameNotificationsTest, LeavingAtTenWithTheHourlyReadyAndTheDailyCollected) {
    // Id 1 was scheduled at an earlier leave; the hourly bonus has been ready since 8:00 UTC.
    game.SendNotification(1, 600, "FREE CREDITS🎁 ready on 🍒KESTRUNE!", "🎰Tap to Play!");
    const ScheduledNotification before = *service.Current().Find(1);
    game.GetBonuses().hourly = Utc(2026, 12, 23, 8);
    game.GetBonuses().daily = Utc(2026, 12, 24);  // collected today
    random.Script(Hours({12, 13, 14, 15, 16, 17, 18, 19, 20, 12, 13, 14, 15}));
    const int64_t calls_before = random.range_calls;
    game.OnBackground();

    EXPECT_EQ(*service.Current().Find(1), before) << "a ready bonus leaves its id alone";
    const std::map<int32_t, std::string> expected = {
        {1, "2026-12-23 10:10:00"},
        {2, "2026-12-24 01:00:00"},  // the next 00:00 UTC, in local
                                     // time
        {24, "2026-12-26 10:00:00"},
        {3, "2026-12-26 10:00:00"},
        {4, "2026-12-30 10:00:00"},
        {5, "2027-01-08 01:00:00"},
        {6, "2027-01-22 10:00:00"},
        {7, "2027-02-21 10:00:00"},
        {8, "2027-03-23 10:00:00"},
        {101, "2027-01-01 12:00:00"},
        {102, "2027-02-14 13:00:00"},
        {103, "2027-03-17 14:00:00"},
        {104, "2027-07-04 15:00:00"},
        {105, "2027-10-31 16:00:00"},
        {106, "2026-12-24 17:00:00"},
        {107, "2026-12-25 18:00:00"},
        // 235 and 241 to 245 lie in the past: never scheduled again
    };
    EXPECT_EQ(Fires(), expected);
    // One hour drawn from 12 to 20 for each dated reminder, the past ones included.
    EXPECT_EQ(random.range_calls - calls_before, 13);
    EXPECT_EQ(random.mismatches, std::vector<std::string>{});

    // At the next leave the holidays keep their dates and take new hours.
    random.Script(Hours({20, 20, 20, 20, 20, 20, 20, 20}));
    game.OnBackground();
    EXPECT_EQ(Fires().at(106), "2026-12-24 20:00:00");
    EXPECT_EQ(Fires().at(101), "2027-01-01 20:00:00");
}

TEST_F(GameNotificationsTest, ComingBackAfterTwoDaysMovesTheComeBackReminders) {
    game.GetBonuses().hourly = Utc(2026, 12, 23, 8);
    game.GetBonuses().daily = Utc(2026, 12, 23);
    game.OnBackground();
    EXPECT_EQ(Fires().at(24), "2026-12-26 10:00:00");
    clock.Advance(days{2} + 3h);
    game.OnForeground();
    game.OnBackground();
    EXPECT_EQ(Fires().at(24), "2026-12-28 13:00:00");
    EXPECT_EQ(Fires().at(3), "2026-12-28 13:00:00");
    EXPECT_EQ(service.Current().notifications.size(), Fires().size()) << "each id once";
}

TEST_F(GameNotificationsTest, ADeliveredReminderIsWithdrawnAndScheduledAnew) {
    game.GetBonuses().hourly = Utc(2026, 12, 23, 9, 10);
    game.GetBonuses().daily = Utc(2026, 12, 24);
    game.SendNotifications();
    EXPECT_EQ(Fires().at(1), "2026-12-23 10:10:00");

    // The player stays away over Christmas: the reminders of those days fall due.
    clock.Advance(days{3});
    service.Deliver();
    service.Settle();
    EXPECT_EQ(service.Status(24), NotificationStatus::Delivered);
    EXPECT_EQ(service.Status(106), NotificationStatus::Delivered);
    EXPECT_EQ(service.Current().Find(24)->delivery, "not shown: headless run");

    // Back on 26 December; the hourly bonus is ready, so id 1 stays as it was, delivered.
    random.Script(Hours({12, 12, 12, 12, 12, 15}));  // 101 to 106
    game.OnBackground();
    EXPECT_EQ(Fires().at(1), "2026-12-23 10:10:00 delivered");
    EXPECT_EQ(Fires().at(24), "2026-12-29 10:00:00");
    EXPECT_EQ(service.Status(24), NotificationStatus::Scheduled);
    EXPECT_EQ(service.Current().Find(24)->delivery, "");
    // A yearly greeting whose day has gone by is next year's.
    EXPECT_EQ(Fires().at(106), "2027-12-24 15:00:00");
}

TEST_F(GameNotificationsTest, TheBonusRemindersComeNotASecondBeforeTheBonus) {
    // The whole seconds to the bonus are cut from a fractional now: 599.7 s gives 599.
    clock.Advance(300ms);
    game.GetBonuses().hourly = Utc(2026, 12, 23, 9, 10);
    game.GetBonuses().daily = Utc(2026, 12, 24);
    game.SendNotifications();
    EXPECT_EQ(Fires().at(1), "2026-12-23 10:10:00");
    EXPECT_EQ(Fires().at(2), "2026-12-24 01:00:00");
}

TEST_F(GameNotificationsTest, AGreetingHandedToTheDesktopDoesNotComeAgainThatDay) {
    clock.Set(system_clock::time_point(Utc(2026, 10, 31, 9)));  // 10:00 local
    random.Script(Hours({12, 12, 12, 12, 14}));                 // Halloween, id 105, at 14:00
    game.SendNotifications();
    ASSERT_EQ(Fires().at(105), "2026-10-31 14:00:00");

    clock.Advance(hours{5});  // 15:00: it was handed to the desktop
    service.Deliver();
    service.Settle();
    ASSERT_EQ(service.Status(105), NotificationStatus::Delivered);

    random.Script(Hours({20, 20, 20, 20, 20}));  // a later hour of the same day is drawn
    game.OnBackground();
    EXPECT_EQ(Fires().at(105), "2027-10-31 20:00:00");
}

TEST_F(GameNotificationsTest, ThePermissionRequestEndsAtOnceAndTheFirstFrameSchedules) {
    const SequenceId request =
        h.app().GetStage().StartSequence(game.RequestNotificationPermission());
    EXPECT_FALSE(h.app().GetStage().Sequences().IsRunning(request));

    h.app().Frames(1);  // the first-frame sequence, on a first start
    EXPECT_EQ(service.Status(1), NotificationStatus::Scheduled) << "hourly due in ten minutes";
    EXPECT_EQ(service.Status(2), NotificationStatus::Unknown) << "the daily bonus is due now";
    EXPECT_EQ(Fires().at(1), "2026-12-23 10:10:00");
}

}  // namespace
}  // namespace kestrune
