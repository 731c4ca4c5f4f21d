#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/notifications/notification_schedule.hpp"
#include "platform/system/result.hpp"

namespace kestrune {

// While the game is closed, each waiting reminder is a per-user systemd timer: a ".timer" unit
// for its fire time and a ".service" unit that runs the installed game's small reminder command
// (`kestrune --notify ID --data-dir FOLDER`), which shows it and exits. The units live in the
// user's configuration folder, so they outlast a log-out and a reboot.
//
// Nothing here goes through a shell: unit names are made of the game's prefix, a fingerprint of
// the player's folder and the id; the command's words are quoted and escaped as systemd reads
// them; and a path that systemd could not read back as it is (relative, or holding a control
// character) is refused.

// Where and how the reminders of one player's folder become timers.
struct TimerSettings {
    std::filesystem::path unit_folder;  // the user's systemd folder, ".../systemd/user"
    std::filesystem::path program;      // the game, as installed
    std::filesystem::path data_folder;  // the player's folder, handed to the command
};

struct TimerUnit {
    std::string name;  // the file name, "<prefix><id>.timer" or "<prefix><id>.service"
    std::string text;
};

// "kestrune-reminder-" and eight hex digits of the player's folder, so that two folders (a
// player's and a test's) never share a unit.
std::string TimerPrefix(const std::filesystem::path& data_folder);

// One argument as a word of a unit's command line: in double quotes, with backslashes and
// quotes escaped, "%" doubled (a systemd specifier otherwise) and "$" doubled (a variable).
std::string QuoteForUnit(std::string_view word);

// A failure saying why when a path cannot go into a unit.
Result<> CheckUnitPath(const std::filesystem::path& path);

// "YYYY-MM-DD HH:MM:SS": an OnCalendar moment in the user's local time.
std::string CalendarMoment(LocalMoment moment);

// The two units of every notification still waiting to fire after `now`, in the schedule's
// order; a failure saying why when a path of `settings` is unsafe.
Result<std::vector<TimerUnit>> TimerUnits(const NotificationSchedule& schedule,
                                          const TimerSettings& settings, LocalMoment now);

}  // namespace kestrune
