/*
 * Drives DesktopNotifications through scheduling, delivery, restarts and trouble with its file,
 * against a clock and a desktop the tests control. A test schedules entries, moves the clock and
 * calls Deliver, which hands due entries to a worker that asks the desktop. Settle waits for that
 * work, so results are checked after it. Each outcome can be seen in three places: the set in
 * memory, the schedule file and the DesktopLog. That log and the folder outlive the service, which
 * lets a test quit it and start another on the same state.
 */
#include "platform/notifications/desktop_notifications.hpp"

#include <chrono>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/system/utc_text.hpp"
#include "tests/platform/notifications/recording_notifier.hpp"
#include "tests/support/temp_folder.hpp"

namespace kestrune {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr std::string_view CHANNEL = "default_channel";

// A point in time in UTC, used to set the clock. With the fixture's offset of one hour, Utc(2026,
// 12, 23, 9) is the moment the player's clock reads 10:00.
sys_seconds Utc(int y, unsigned m, unsigned d, int hh = 0, int mm = 0) {
    return sys_days{year{y} / m / d} + hours{hh} + minutes{mm};
}

// A reading of the player's clock with no zone attached, the form fire times take. It is a type of
// its own, so it cannot be mixed up with a UTC time by accident.
LocalMoment Local(int y, unsigned m, unsigned d, int hh = 0, int mm = 0) {
    return local_days{year{y} / m / d} + hours{hh} + minutes{mm};
}

NotificationChannel Channel(NotificationImportance importance = NotificationImportance::Default) {
    return {.id = std::string(CHANNEL),
            .name = "Default Channel",
            .description = "Generic notifications",
            .importance = importance};
}

Notification At(LocalMoment fire, std::string title = "⏰Time to enjoy!") {
    return {.title = std::move(title),
            .body = "🎰Tap to Play!",
            .small_icon = "icon_0",
            .large_icon = "icon_1",
            .fire_time = fire};
}

// The service on a temporary player folder, a clock that stands still at 10:00 local (UTC+1)
// until moved, and a desktop that records what it is asked.
class DesktopNotificationsTest : public ::testing::Test {
  protected:
    DesktopNotificationsTest() { Start(); }

    void Start() {
        // The old service must be gone before the next is built. Assigning straight over it would
        // construct the second while the first still held the lock in the same folder.
        service.reset();
        service = std::make_unique<DesktopNotifications>(
            folder.Path(), clock, std::make_unique<testing::RecordingNotifier>(desktop),
            [this](std::string_view line) { log.emplace_back(line); });
        // Registered on every start, because Schedule refuses a channel that was never registered.
        service->RegisterChannel(Channel());
    }
    // What the player's folder holds, read as the state tool reads it.
    NotificationSchedule OnDisk() {
        // Saving does not happen within the call that changes the set, so without this wait the
        // file could still hold an earlier state.
        service->Settle();
        const auto read = ReadScheduleFile(folder / std::string(NOTIFICATION_FILE_NAME));
        EXPECT_EQ(read.status, ScheduleFileRead::Status::Good) << read.error;
        return read.schedule;
    }
    // Deliver only hands the due entries over. Settle waits for the desktop's answer, so the
    // delivery text is final when this returns.
    void Deliver() {
        service->Deliver();
        service->Settle();
    }

    // The members the service uses are declared before it, so they are destroyed after it and are
    // still there while it shuts down.
    testing::TempFolder folder;
    VirtualWallClock clock{Utc(2026, 12, 23, 9), hours{1}};
    // Shared with each RecordingNotifier that Start makes, so what was shown before a restart can
    // still be counted after it.
    std::shared_ptr<testing::DesktopLog> desktop = std::make_shared<testing::DesktopLog>();
    std::vector<std::string> log;
    std::unique_ptr<DesktopNotifications> service;
};

TEST_F(DesktopNotificationsTest, ScheduleReplaceAndCancelFollowTheStatusOfTheId) {
    enum class Before { Unknown, Scheduled, Delivered };
    enum class Call { Schedule, Replace, Cancel };
    struct Case {
        Before before;
        Call call;
        bool accepted;
        NotificationStatus after;
        bool has_new_content;
        bool is_withdrawn;  // what the desktop showed for the id is taken off
    };
    using S = NotificationStatus;
    // Replace is accepted only while the id is scheduled, and a refused one changes nothing.
    // Schedule is accepted in each state, and Cancel leaves the id unknown from each. Something is
    // withdrawn only when a delivered entry is cancelled.
    for (const Case& c : {
             Case{Before::Unknown, Call::Schedule, true, S::Scheduled, true, false},
             Case{Before::Unknown, Call::Replace, false, S::Unknown, false, false},
             Case{Before::Unknown, Call::Cancel, true, S::Unknown, false, false},
             Case{Before::Scheduled, Call::Schedule, true, S::Scheduled, true, false},
             Case{Before::Scheduled, Call::Replace, true, S::Scheduled, true, false},
             Case{Before::Scheduled, Call::Cancel, true, S::Unknown, false, false},
             Case{Before::Delivered, Call::Schedule, true, S::Scheduled, true, false},
             Case{Before::Delivered, Call::Replace, false, S::Delivered, false, false},
             Case{Before::Delivered, Call::Cancel, true, S::Unknown, false, true},
         }) {
        SCOPED_TRACE(::testing::Message() << "before " << static_cast<int>(c.before) << ", call "
                                          << static_cast<int>(c.call));
        // One service runs through all the cases, so the id and the clock are put back first. If
        // this takes an earlier notification off the desktop, that happens before withdrawn_before
        // is counted.
        service->Cancel(7);
        clock.Set(Utc(2026, 12, 23, 9));
        if (c.before != Before::Unknown)
            service->Schedule(7, At(Local(2026, 12, 23, 10, 30)), CHANNEL);
        if (c.before == Before::Delivered) {
            // From 10:00 to 11:00 local, past the fire time of 10:30.
            clock.Advance(1h);
            Deliver();
            ASSERT_EQ(service->Status(7), S::Delivered);
        }
        const auto withdrawn_before = desktop->Withdrawn().size();
        // Differs from the first notification in title and fire time, so one comparison tells
        // whether the call's content was taken.
        const Notification later = At(Local(2026, 12, 30, 12), "new");
        bool accepted = true;
        switch (c.call) {
            case Call::Schedule:
                accepted = service->Schedule(7, later, CHANNEL);
                break;
            case Call::Replace:
                accepted = service->Replace(7, later, CHANNEL);
                break;
            case Call::Cancel:
                service->Cancel(7);
                break;
        }
        // Lets the worker pass a withdrawal on to the desktop before the count is compared below.
        service->Settle();
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(service->Status(7), c.after);
        const ScheduledNotification* entry = service->Current().Find(7);
        if (c.has_new_content) {
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->notification, later);
            // A new schedule clears the earlier outcome, also for an id that was already
            // delivered.
            EXPECT_EQ(entry->delivery, "");
        } else if (entry != nullptr) {
            EXPECT_NE(entry->notification, later);
        }
        EXPECT_EQ(desktop->Withdrawn().size() > withdrawn_before, c.is_withdrawn);
        EXPECT_EQ(OnDisk(), service->Current());
    }
}

TEST_F(DesktopNotificationsTest, ADueNotificationIsShownOnceAndTheFileSaysSo) {
    service->Schedule(24, At(Local(2026, 12, 23, 10, 30)), CHANNEL);
    Deliver();
    EXPECT_TRUE(desktop->Shown().empty()) << "not due yet";

    clock.Advance(30min);
    // The second Deliver finds the entry already delivered and must not show it again.
    Deliver();
    Deliver();
    ASSERT_EQ(desktop->Shown().size(), 1u);
    EXPECT_EQ(desktop->Shown()[0].title, "⏰Time to enjoy!");
    EXPECT_EQ(desktop->Shown()[0].body, "🎰Tap to Play!");
    EXPECT_EQ(desktop->Shown()[0].urgency, DesktopUrgency::Normal);
    EXPECT_EQ(service->Status(24), NotificationStatus::Delivered);
    // Kept in a variable because Find returns a pointer: the set has to live as long as the
    // entries looked up in it.
    const NotificationSchedule on_disk = OnDisk();
    ASSERT_NE(on_disk.Find(24), nullptr);
    EXPECT_EQ(on_disk.Find(24)->delivery, DesktopNotifications::SHOWN);

    // Scheduled again without a cancel: the desktop puts the new one in place of the old.
    service->Schedule(24, At(Local(2026, 12, 23, 11)), CHANNEL);
    // From 10:30 to 11:30 local, past the new fire time of 11:00.
    clock.Advance(1h);
    Deliver();
    ASSERT_EQ(desktop->Shown().size(), 2u);
    // The number the recorder gave the first showing, passed back so that the desktop replaces
    // that one.
    EXPECT_EQ(desktop->Shown()[1].replaces, 100u);
}

TEST_F(DesktopNotificationsTest, WhatIsNotShownIsStillDeliveredAndSaysWhy) {
    // Makes the recorder answer each Show with this error, which then appears in the delivery text
    // after "not shown: ".
    desktop->refusal = "no D-Bus session bus";
    service->Schedule(3, At(Local(2026, 12, 23, 10), "😄Come back!"), CHANNEL);
    Deliver();
    EXPECT_EQ(service->Status(3), NotificationStatus::Delivered);
    EXPECT_EQ(OnDisk().Find(3)->delivery, "not shown: no D-Bus session bus");
    EXPECT_THAT(log, ::testing::Contains(AllOf(HasSubstr("notification 3 not shown"),
                                               HasSubstr("no D-Bus session bus"),
                                               HasSubstr("😄Come back!"))));

    // A channel the player silenced shows nothing either; one never registered takes nothing.
    service->RegisterChannel(Channel(NotificationImportance::None));
    service->Schedule(4, At(Local(2026, 12, 23, 10)), CHANNEL);
    Deliver();
    EXPECT_EQ(service->Current().Find(4)->delivery, "not shown: its channel is silent");
    EXPECT_FALSE(service->Schedule(5, At(Local(2026, 12, 24)), "other_channel"));
    EXPECT_EQ(service->Status(5), NotificationStatus::Unknown);
}

TEST_F(DesktopNotificationsTest, AFireTimeAlreadyPastIsDeliveredWithoutShowing) {
    // 31 October at 21:30: the greeting's hour of the day has gone by.
    clock.Set(Utc(2026, 10, 31, 20, 30));
    service->Schedule(105, At(Local(2026, 10, 31, 15), "🎃Happy Halloween!"), CHANNEL);
    // The clock reads 21:30 local. An entry for 15:00 was past when it was scheduled and is not
    // shown, while one for exactly now counts as due and is.
    service->Schedule(1, At(Local(2026, 10, 31, 21, 30)), CHANNEL);  // due right now
    Deliver();
    EXPECT_EQ(service->Status(105), NotificationStatus::Delivered);
    EXPECT_EQ(service->Current().Find(105)->delivery, DesktopNotifications::ALREADY_PAST);
    ASSERT_EQ(desktop->Shown().size(), 1u);
    EXPECT_EQ(desktop->Shown()[0].title, "⏰Time to enjoy!");
}

TEST_F(DesktopNotificationsTest, EntriesDueWhileClosedAreDeliveredAtStartWithoutABurst) {
    service->Schedule(24, At(Local(2026, 12, 26, 10)), CHANNEL);
    service->Schedule(4, At(Local(2026, 12, 30, 10)), CHANNEL);
    service->Schedule(6, At(Local(2027, 1, 22, 10)), CHANNEL);
    // The next service can know these three entries only from the file, so this also checks that
    // they were saved.
    service.reset();  // the game quits

    // 10:00 local on 1 January: the entries of 26 and 30 December came due in between, while that
    // of 22 January is still ahead.
    clock.Set(Utc(2027, 1, 1, 9));
    Start();
    Deliver();
    EXPECT_TRUE(desktop->Shown().empty());
    for (int32_t id : {24, 4}) {
        EXPECT_EQ(service->Status(id), NotificationStatus::Delivered) << id;
        EXPECT_EQ(OnDisk().Find(id)->delivery, DesktopNotifications::DUE_WHILE_CLOSED) << id;
    }
    EXPECT_EQ(service->Status(6), NotificationStatus::Scheduled);

    // Lands on 22 January at 10:00 local, exactly the fire time of entry 6.
    clock.Advance(days{21});
    Deliver();
    ASSERT_EQ(desktop->Shown().size(), 1u) << "one that comes due while running shows";
}

TEST_F(DesktopNotificationsTest, TheSetSurvivesARestartAndEachSaveReplacesTheFileWhole) {
    // The id doubles as the hour, so each entry has its own fire time and a mix-up on reading
    // would show.
    for (int32_t id = 1; id <= 8; ++id)
        service->Schedule(id, At(Local(2026, 12, 24, id)), CHANNEL);
    service->Settle();
    const NotificationSchedule saved = service->Current();
    // A save cut short by the end of the process leaves its temporary file; the next start
    // clears it away and reads the whole file.
    testing::WriteBytes(folder / "notifications.json.tmp-4242", {'{', '"'});
    service.reset();
    Start();
    EXPECT_EQ(service->Current(), saved);
    // Beside the file, only the lock the running service holds.
    EXPECT_EQ(folder.Names(),
              (std::vector<std::string>{"notifications.json", "notifications.lock"}));
}

TEST_F(DesktopNotificationsTest, ADamagedFileIsSetAsideAndTheSetRebuilt) {
    struct Case {
        const char* what;
        std::string contents;
    };
    // A valid file with one channel. Half of its text is no longer complete JSON.
    const auto good = FormatScheduleFile({.channels = {Channel()}, .notifications = {}});
    for (const Case& c : {
             Case{"cut short", good.substr(0, good.size() / 2)},
             Case{"not JSON", "PK\x03\x04 this is a zip"},
             Case{"a bad fire time",
                  R"({"version":1,"channels":[],"notifications":[{"id":1,"channel":"c",)"
                  R"("title":"t","body":"b","small_icon":"","large_icon":"",)"
                  R"("fire_time":"tomorrow","status":"scheduled","delivery":""}]})"},
         }) {
        SCOPED_TRACE(c.what);
        service.reset();
        // Emptied while no service runs, so the damaged file kept from the case before does not
        // add to the names counted below.
        std::filesystem::remove_all(folder.Path());
        std::filesystem::create_directories(folder.Path());
        testing::WriteBytes(folder / "notifications.json",
                            std::vector<uint8_t>(c.contents.begin(), c.contents.end()));
        // Cleared so that the "set aside" line must come from this start.
        log.clear();
        Start();
        EXPECT_TRUE(service->Current().notifications.empty());
        service->Schedule(24, At(Local(2026, 12, 26, 10)), CHANNEL);
        // OnDisk also expects the status Good, so this shows that a readable file has taken the
        // damaged one's place.
        EXPECT_NE(OnDisk().Find(24), nullptr) << "rebuilt";
        const auto names = folder.Names();
        ASSERT_EQ(names.size(), 3u);  // the file, the damaged one and the lock
        // The index relies on sorted names: "notifications.json" comes before the longer name that
        // begins with it, and both come before "notifications.lock".
        EXPECT_THAT(names[1], StartsWith("notifications.json.damaged-"));
        const auto kept = testing::ReadBytes(folder / names[1]);
        EXPECT_EQ(std::string(kept.begin(), kept.end()), c.contents) << "set aside untouched";
        EXPECT_THAT(log, ::testing::Contains(HasSubstr("set aside")));
    }
}

// A link in place of the schedule is neither read through nor replaced: it stays, one line says
// so, and this run's reminders live in memory only.
TEST_F(DesktopNotificationsTest, ALinkInPlaceOfTheFileIsLeftAndNeverWrittenThrough) {
    service.reset();
    std::filesystem::remove_all(folder.Path());
    std::filesystem::create_directories(folder.Path());
    testing::WriteBytes(folder / "elsewhere", {'x'});
    std::filesystem::create_symlink(folder / "elsewhere", folder / "notifications.json");
    log.clear();
    Start();
    EXPECT_THAT(log, ::testing::Contains(HasSubstr("it is left as it is")));
    service->Schedule(24, At(Local(2026, 12, 26, 10)), CHANNEL);
    // Quitting comes before the checks, so a write made during shutdown would be caught too.
    service.reset();
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "notifications.json"));
    EXPECT_EQ(testing::ReadBytes(folder / "elsewhere"), std::vector<uint8_t>{'x'});
}

TEST_F(DesktopNotificationsTest, AFolderThatCannotBeWrittenOnlyCostsTheFile) {
    service.reset();
    // This folder is never created, so saving fails while scheduling and showing go on. The
    // service is built by hand because Start uses the temporary folder itself.
    auto gone = folder / "gone";
    service = std::make_unique<DesktopNotifications>(
        gone, clock, std::make_unique<testing::RecordingNotifier>(desktop),
        [this](std::string_view line) { log.emplace_back(line); });
    service->RegisterChannel(Channel());
    EXPECT_TRUE(service->Schedule(1, At(Local(2026, 12, 23, 10)), CHANNEL));
    Deliver();
    EXPECT_EQ(desktop->Shown().size(), 1u);
    EXPECT_THAT(log, ::testing::Contains(HasSubstr("notification schedule not saved")));
}

TEST_F(DesktopNotificationsTest, NoCallWaitsOnADesktopThatDoesNotAnswer) {
    // Show now blocks in the recorder until Release is called or the notifier is interrupted.
    desktop->is_held = true;
    service->Schedule(1, At(Local(2026, 12, 23, 10)), CHANNEL);
    service->Deliver();
    // Without this the loop below could finish before the worker had reached Show, and would prove
    // nothing.
    desktop->WaitUntilShowIsWaiting();
    // While the desktop keeps the worker waiting, the frame's calls go on.
    const auto began = steady_clock::now();
    // Release comes only after the loop, so a call that waited for the worker would hang here.
    // Settle is left until after Release for the same reason.
    for (int frame = 0; frame < 60; ++frame) {
        service->Deliver();
        service->Schedule(24, At(Local(2026, 12, 26, 10)), CHANNEL);
        service->Cancel(3);
    }
    EXPECT_LT(steady_clock::now() - began, 2s);
    // The state between handing over and the answer: already delivered, with the outcome still
    // open.
    EXPECT_EQ(service->Current().Find(1)->delivery, DesktopNotifications::SHOWING);
    desktop->Release();
    service->Settle();
    EXPECT_EQ(service->Current().Find(1)->delivery, DesktopNotifications::SHOWN);

    // Quitting while the desktop hangs: the call is interrupted, and the set is saved with
    // an answer for every notification handed over, the one still queued included.
    desktop->is_held = true;
    service->Schedule(2, At(Local(2026, 12, 23, 10)), CHANNEL);
    // One worker asks for one notification at a time, so while the first is held in Show the
    // second waits in the queue.
    service->Schedule(4, At(Local(2026, 12, 23, 10)), CHANNEL);
    service->Deliver();
    desktop->WaitUntilShowIsWaiting();
    service.reset();
    EXPECT_TRUE(desktop->was_interrupted);
    // Read directly, because OnDisk calls Settle on the service, which no longer exists.
    const auto read = ReadScheduleFile(folder / "notifications.json");
    ASSERT_EQ(read.status, ScheduleFileRead::Status::Good);
    for (int32_t id : {2, 4}) {
        ASSERT_NE(read.schedule.Find(id), nullptr) << id;
        EXPECT_EQ(read.schedule.Find(id)->delivery, "not shown: interrupted") << id;
    }
}

TEST_F(DesktopNotificationsTest, TheServiceKeepsABoundedSetAndAnswersPermissionAtOnce) {
    // Ids from 0 up to one below the limit fill the set completely.
    for (int32_t id = 0; id < static_cast<int32_t>(MAX_SCHEDULED_NOTIFICATIONS); ++id) {
        ASSERT_TRUE(service->Schedule(id, At(Local(2027, 1, 1)), CHANNEL));
    }
    // The set is full and does not hold this id, so it is refused. Id 0 below is accepted because
    // it replaces an entry and the count stays the same.
    EXPECT_FALSE(service->Schedule(-1, At(Local(2027, 1, 1)), CHANNEL));
    EXPECT_TRUE(service->Schedule(0, At(Local(2027, 1, 2)), CHANNEL)) << "an id it holds";
    // Id 1 is already held, so room is not the reason for the refusal: the title of 5000
    // characters is.
    EXPECT_FALSE(service->Schedule(1, At(Local(2027, 1, 1), std::string(5000, 'x')), CHANNEL));
    EXPECT_EQ(OnDisk().notifications.size(), MAX_SCHEDULED_NOTIFICATIONS);

    EXPECT_EQ(service->RequestPermission()->Status(), PermissionStatus::Allowed);
}

}  // namespace
}  // namespace kestrune
