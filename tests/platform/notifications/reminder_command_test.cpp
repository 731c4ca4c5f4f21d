/*
 * Runs RunReminderCommand against a schedule file in a temporary folder and a recorded desktop,
 * then reads the file back to see what the run left there. The fixture's constructor writes the
 * schedule, Run calls the command at a moment the test picks, and Recorded parses the file afresh.
 * The file and the desktop log both outlive a run, so a second run starts from what the first one
 * recorded, and the shown messages add up over a test.
 */
#include "platform/notifications/reminder_command.hpp"

#include <sstream>

#include <gtest/gtest.h>

#include "platform/notifications/desktop_notifications.hpp"
#include "platform/system/utc_text.hpp"
#include "tests/platform/notifications/recording_notifier.hpp"
#include "tests/support/temp_folder.hpp"

namespace kestrune {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// Local time carries no zone, so the moment is the same whatever zone the machine is set to.
LocalMoment Local(int y, unsigned m, unsigned d, int hh = 0, int mm = 0) {
    return local_days{year{y} / m / d} + hours{hh} + minutes{mm};
}

// A player's folder whose schedule holds reminder 24 for 7 January 10:00 and reminder 3,
// already shown, and the command run on it at a chosen moment.
class ReminderCommandTest : public ::testing::Test {
  protected:
    ReminderCommandTest() {
        NotificationSchedule schedule;
        schedule.channels.push_back({.id = "default_channel",
                                     .name = "Default Channel",
                                     .description = "Generic notifications",
                                     .importance = NotificationImportance::Default});
        schedule.notifications = {Entry(24, "⏰Time to enjoy 🍒KESTRUNE!!!"), Entry(3, "😄Come back")};
        // Index 1 is reminder 3. Both entries share one fire time, so only the status tells them
        // apart at 10:00.
        schedule.notifications[1].status = NotificationStatus::Delivered;
        schedule.notifications[1].delivery = "shown";
        Write(schedule);
    }
    static ScheduledNotification Entry(int32_t id, std::string title) {
        ScheduledNotification entry;
        entry.id = id;
        entry.channel = "default_channel";
        entry.notification.title = std::move(title);
        entry.notification.body = "🎰Tap to Play!";
        entry.notification.fire_time = Local(2027, 1, 7, 10);
        return entry;
    }
    void Write(const NotificationSchedule& schedule) {
        const std::string text = FormatScheduleFile(schedule);
        testing::WriteBytes(folder / "notifications.json",
                            std::vector<uint8_t>(text.begin(), text.end()));
    }
    // Each run gets its own notifier, as separate processes would, over the one shared log. A
    // refusal set on the log therefore reaches the next run, and its messages stay countable after
    // the notifier is gone.
    int Run(int32_t id, LocalMoment now) {
        testing::RecordingNotifier notifier(desktop);
        return RunReminderCommand(folder.Path(), id, now, notifier, errors);
    }
    // Returns a copy, because Find points into the schedule read here. An id that is not in the
    // file gives a default entry rather than a null dereference.
    ScheduledNotification Recorded(int32_t id) {
        const auto read = ReadScheduleFile(folder / "notifications.json");
        EXPECT_EQ(read.status, ScheduleFileRead::Status::Good) << read.error;
        const auto* entry = read.schedule.Find(id);
        return entry != nullptr ? *entry : ScheduledNotification{};
    }

    testing::TempFolder folder;
    std::shared_ptr<testing::DesktopLog> desktop = std::make_shared<testing::DesktopLog>();
    std::ostringstream errors;
};

TEST_F(ReminderCommandTest, ADueReminderIsShownOnceAndRecorded) {
    EXPECT_EQ(Run(24, Local(2027, 1, 7, 10) + 1s), 0);
    ASSERT_EQ(desktop->Shown().size(), 1u);
    EXPECT_EQ(desktop->Shown()[0].title, "⏰Time to enjoy 🍒KESTRUNE!!!");
    EXPECT_EQ(Recorded(24).status, NotificationStatus::Delivered);
    EXPECT_EQ(Recorded(24).delivery, "shown");

    // The timer again (a second run, a restart): it is no longer waiting.
    EXPECT_EQ(Run(24, Local(2027, 1, 7, 10, 1)), 0);
    // Still one: the status recorded by the first run is what stops the second.
    EXPECT_EQ(desktop->Shown().size(), 1u);
}

TEST_F(ReminderCommandTest, WhatIsNotDueOrNotWaitingShowsNothing) {
    struct Case {
        const char* what;
        int32_t id;
        LocalMoment now;
        // Empty means nothing has been recorded yet; null skips the check, as there is no entry to
        // look at.
        const char* delivery;  // what the file then records of the id
    };
    // The cases share one file, so their order matters: the late one records a delivery on
    // reminder 24, which the first case expects to be empty.
    for (const Case& c : {
             Case{"not yet due", 24, Local(2027, 1, 7, 9, 59), ""},
             Case{"already shown", 3, Local(2027, 1, 7, 10), "shown"},
             Case{"an id the set does not hold", 77, Local(2027, 1, 7, 10), nullptr},
             Case{"woken up two hours late", 24, Local(2027, 1, 7, 12),
                  "fell due while the game was closed"},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Run(c.id, c.now), 0);
        EXPECT_TRUE(desktop->Shown().empty());
        if (c.delivery != nullptr) {
            EXPECT_EQ(Recorded(c.id).delivery, c.delivery);
        }
    }
}

TEST_F(ReminderCommandTest, WhileTheGameRunsItLeavesTheShowingToTheGame) {
    const VirtualWallClock clock{sys_days{year{2027} / 1 / 4}, hours{0}};
    {
        // Lives only to the end of this block, and the run after it depends on that. Its own
        // notifier does not write to the desktop log, so a message there could only come from the
        // command.
        const DesktopNotifications running(
            folder.Path(), clock, std::make_unique<NoDesktopNotifier>("headless run"), LogSink{});
        EXPECT_EQ(Run(24, Local(2027, 1, 7, 10)), 0);
        EXPECT_TRUE(desktop->Shown().empty());
    }
    // Once the game has closed, the timer's run shows it.
    EXPECT_EQ(Run(24, Local(2027, 1, 7, 10)), 0);
    EXPECT_EQ(desktop->Shown().size(), 1u);
}

TEST_F(ReminderCommandTest, ARefusingDesktopAndADamagedFileAreSaid) {
    // Show returns this text as its failure. The command puts it after "not shown: " in the file
    // and still exits with 0.
    desktop->refusal = "no session bus";
    EXPECT_EQ(Run(24, Local(2027, 1, 7, 10)), 0);
    EXPECT_EQ(Recorded(24).delivery, "not shown: no session bus");

    // JSON cut off after its first member, so it cannot parse. Unlike a refusal, this gives exit
    // code 1 and a line in the error stream.
    const std::string damaged = "{\"version\":1,";
    testing::WriteBytes(folder / "notifications.json",
                        std::vector<uint8_t>(damaged.begin(), damaged.end()));
    EXPECT_EQ(Run(24, Local(2027, 1, 7, 10)), 1);
    EXPECT_NE(errors.str().find("reminder 24 not shown"), std::string::npos) << errors.str();
    const auto kept = testing::ReadBytes(folder / "notifications.json");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), damaged) << "left for the game to set aside";
}

}  // namespace
}  // namespace kestrune
