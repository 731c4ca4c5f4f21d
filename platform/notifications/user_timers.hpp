#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/notifications/notification_schedule.hpp"
#include "platform/notifications/reminder_timers.hpp"
#include "platform/system/logger.hpp"

namespace kestrune {

// What takes the waiting reminders over while the game is closed. Sync is handed the whole set
// after each change and makes what it keeps match it; it may wait on the system, so the
// notification service calls it from its worker thread only.
class ReminderTimers {
  public:
    virtual ~ReminderTimers() = default;
    virtual void Sync(const NotificationSchedule& schedule, LocalMoment now) = 0;
};

// The desktop's form: per-user systemd timers (reminder_timers.hpp), written into the user's
// configuration folder and enabled, started, stopped and disabled through `systemctl --user`
// (run directly, never through a shell). A unit is written only when its text changed; the
// units of this folder that the set no longer holds are stopped, disabled and removed, so an
// empty set (reminders switched off) leaves none.
//
// Where there is no user manager (`systemctl --user` cannot reach one), one log line says so
// and nothing is written: the reminders then show only while the game runs, as they always did.
class UserTimers final : public ReminderTimers {
  public:
    UserTimers(TimerSettings settings, LogSink log = DebugLogSink());
    void Sync(const NotificationSchedule& schedule, LocalMoment now) override;

    // "$XDG_CONFIG_HOME/systemd/user", or "$HOME/.config/systemd/user"; nothing without either.
    static std::optional<std::filesystem::path> UnitFolderFromEnvironment();
    // Runs `systemctl --user ARGS...`, its output dropped; true when it exits with status 0.
    static bool Systemctl(const std::vector<std::string>& args);

  private:
    bool IsAvailable();
    void Log(const std::string& line) const;

    TimerSettings _settings;
    LogSink _log;
    std::optional<bool> _is_available;  // asked once
    bool _has_said_unsafe = false;
};

}  // namespace kestrune
