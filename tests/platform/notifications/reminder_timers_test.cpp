/*
 * Checks the systemd units made from a schedule: which reminders get them, what they are called,
 * and the lines they hold. A word put into a unit is escaped so that systemd reads back the same
 * word, and a folder that cannot be written that way makes TimerUnits fail as a whole.
 */
#include "platform/notifications/reminder_timers.hpp"

#include <gtest/gtest.h>

namespace kestrune {
namespace {

using namespace std::chrono;

LocalMoment Local(int y, unsigned m, unsigned d, int hh = 0, int mm = 0) {
    return local_days{year{y} / m / d} + hours{hh} + minutes{mm};
}

ScheduledNotification Entry(int32_t id, LocalMoment fire,
                            NotificationStatus status = NotificationStatus::Scheduled) {
    ScheduledNotification entry;
    entry.id = id;
    entry.channel = "default_channel";
    entry.notification.title = "t";
    entry.notification.fire_time = fire;
    entry.status = status;
    return entry;
}

const TimerSettings SETTINGS{.unit_folder = "/home/ada/.config/systemd/user",
                             .program = "/usr/games/kestrune",
                             .data_folder = "/home/ada/.local/share/kestrune"};

TEST(ReminderTimerUnits, EachWaitingReminderIsATimerAndAServiceThatRunsTheCommand) {
    NotificationSchedule schedule;
    // Of the three only 24 gets units: 3 is already delivered, and 1 does not lie after the given
    // moment.
    schedule.notifications = {Entry(24, Local(2027, 1, 7, 10)),
                              Entry(3, Local(2027, 1, 4, 9), NotificationStatus::Delivered),
                              Entry(1, Local(2027, 1, 4, 10))};  // fires at "now": going already
    const auto units = TimerUnits(schedule, SETTINGS, Local(2027, 1, 4, 10));
    ASSERT_TRUE(units) << units.error();
    ASSERT_EQ(units->size(), 2u);
    const std::string prefix = TimerPrefix(SETTINGS.data_folder);
    // The timer comes before its service. They share a stem because a systemd timer starts the
    // service of its own name unless told otherwise.
    EXPECT_EQ((*units)[0].name, prefix + "24.timer");
    EXPECT_EQ((*units)[1].name, prefix + "24.service");
    // The newlines at both ends pin the whole line, so an added zone or a trailing word would
    // fail. Without a zone systemd takes the time as local.
    EXPECT_NE((*units)[0].text.find("\nOnCalendar=2027-01-07 10:00:00\n"), std::string::npos);
    EXPECT_NE((*units)[0].text.find("\nWantedBy=timers.target\n"), std::string::npos);
    EXPECT_NE((*units)[1].text.find("\nExecStart=\"/usr/games/kestrune\" --notify 24 --data-dir "
                                    "\"/home/ada/.local/share/kestrune\"\n"),
              std::string::npos)
        << (*units)[1].text;
}

TEST(ReminderTimerUnits, NamesAndWordsCannotBreakOutOfTheUnit) {
    // Each folder has units of its own; the name is only the prefix's safe characters.
    const std::string prefix = TimerPrefix("/home/ada/.local/share/kestrune");
    EXPECT_NE(prefix, TimerPrefix("/tmp/a test folder"));
    EXPECT_EQ(prefix.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-"), std::string::npos);

    struct Case {
        const char* word;
        const char* quoted;
    };
    // Inside the quotes, a quote or backslash gets a backslash before it. Percent and dollar signs
    // are doubled, since systemd would otherwise expand %h as a specifier and $HOME as a variable:
    // /100%/%h becomes /100%%/%%h.
    for (const Case& c : {
             Case{"/usr/games/kestrune", R"("/usr/games/kestrune")"},
             Case{"/home/a b/data", R"("/home/a b/data")"},
             Case{R"(/x"; rm -rf ~ ")", R"("/x\"; rm -rf ~ \"")"},
             Case{R"(/back\slash)", R"("/back\\slash")"},
             Case{"/100%/%h", R"("/100%%/%%h")"},
             Case{"/$HOME/${X}", R"("/$$HOME/$${X}")"},
         }) {
        EXPECT_EQ(QuoteForUnit(c.word), c.quoted) << c.word;
    }

    // A path systemd could not read back as it is makes no units at all.
    for (const char* bad : {"kestrune", "", "/home/ada\n[Service]\nExecStart=/bin/sh", "/a\tb"}) {
        // The bad folders are a relative path, an empty one, one whose newline would begin a
        // section of its own, and one with a tab.
        TimerSettings settings = SETTINGS;
        settings.data_folder = bad;
        // The schedule is empty, so the folder is checked even when there is no reminder to write.
        const auto units = TimerUnits({}, settings, Local(2027, 1, 4));
        ASSERT_FALSE(units) << bad;
        EXPECT_FALSE(units.error().empty());
    }
}

}  // namespace
}  // namespace kestrune
