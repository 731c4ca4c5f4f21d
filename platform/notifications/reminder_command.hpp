#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string_view>
#include <utility>

#include "platform/notifications/desktop_notifier.hpp"
#include "platform/notifications/notification_service.hpp"

namespace kestrune {

inline constexpr std::string_view NOTIFICATION_LOCK_NAME = "notifications.lock";

// The lock a running game holds on its player's folder's reminders, so that the reminder
// command leaves them to it. An advisory lock on "notifications.lock": the system drops it when
// the process ends, so a killed game leaves none behind.
class ScheduleLock {
  public:
    // Nothing when another process (or another holder in this one) has it, or the folder has
    // no room for the lock file.
    static std::optional<ScheduleLock> TryTake(const std::filesystem::path& folder);
    ScheduleLock(ScheduleLock&& other) noexcept : _fd(std::exchange(other._fd, -1)) {}
    ScheduleLock& operator=(ScheduleLock&&) = delete;
    ScheduleLock(const ScheduleLock&) = delete;
    ~ScheduleLock();

  private:
    explicit ScheduleLock(int fd) : _fd(fd) {}
    int _fd;
};

// How late a timer may run its reminder and still show it (a machine that slept through the
// moment wakes up to one, not to a stale heap of them).
inline constexpr std::chrono::seconds REMINDER_LATE_LIMIT = std::chrono::hours{1};

// The reminder command, `kestrune --notify ID`, that a timer runs while the game is closed:
// shows the player's reminder `id` when it is due and still waiting, records what became of it
// in the schedule file (as the game would) and returns. It shows nothing while the game runs
// (the game shows its reminders itself), nor for an id that is not waiting or not yet due, and
// records a reminder more than REMINDER_LATE_LIMIT late as not shown. Returns the exit status:
// 0, or 1 when the schedule file cannot be read or written (said on `errors`).
int RunReminderCommand(const std::filesystem::path& folder, int32_t id, LocalMoment now,
                       DesktopNotifier& notifier, std::ostream& errors);

}  // namespace kestrune
