#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/notifications/desktop_notifier.hpp"
#include "platform/notifications/notification_schedule.hpp"
#include "platform/notifications/notification_service.hpp"
#include "platform/notifications/notification_worker.hpp"
#include "platform/notifications/reminder_command.hpp"
#include "platform/notifications/user_timers.hpp"
#include "platform/system/logger.hpp"
#include "platform/system/wall_clock.hpp"

namespace kestrune {

// The local-notification service of a desktop game. The scheduled set lives in the player's
// folder, "notifications.json", replaced atomically at each change; while the game runs (or is
// minimised) each frame's Deliver hands what fell due to the desktop through a worker thread.
//
// - Entries that fell due while the game was closed are marked delivered at the next start,
//   without showing a burst of stale reminders. So is a fire time that is already past when it
//   is scheduled.
// - With no desktop notification service (headless, no session bus, the desktop refused) an
//   entry is still marked delivered, the file records why it was not shown, and a debug line
//   says what would have shown. The game goes on either way.
// - A damaged file is set aside (renamed, never deleted) and the set starts afresh.
// - Permission is the desktop's own setting: a request is answered at once, with no dialog.
// - With timers (user_timers.hpp), what still waits is also left with the system, so it shows
//   while the game is closed; the service holds the folder's schedule lock meanwhile, so a
//   timer that fires while the game runs shows nothing twice.
//
// Main thread only; no call waits on the desktop or the disk (the destructor alone waits, for
// the last save and for the desktop's answers once it is told to give up).
class DesktopNotifications final : public NotificationService {
  public:
    // `timers`, when given, keeps the waiting reminders with the system while the game is closed
    // (after each save, from the worker thread).
    DesktopNotifications(const std::filesystem::path& folder, const WallClock& clock,
                         std::unique_ptr<DesktopNotifier> notifier, LogSink log = DebugLogSink(),
                         std::unique_ptr<ReminderTimers> timers = nullptr);
    ~DesktopNotifications() override;
    DesktopNotifications(const DesktopNotifications&) = delete;
    DesktopNotifications& operator=(const DesktopNotifications&) = delete;

    void RegisterChannel(const NotificationChannel& channel) override;
    NotificationStatus Status(int32_t id) const override;
    std::optional<LocalMoment> ShownTime(int32_t id) const override;
    void Cancel(int32_t id) override;
    bool Replace(int32_t id, const Notification& notification, std::string_view channel) override;
    bool Schedule(int32_t id, const Notification& notification, std::string_view channel) override;
    std::unique_ptr<PermissionRequest> RequestPermission() override;

    // Once a frame: takes the desktop's answers back, hands what fell due to the desktop and
    // saves the set when it changed.
    void Deliver();
    // Waits until the desktop has answered all it was handed and the file is written, then
    // takes the answers (tests; a quitting game does it in the destructor).
    void Settle();

    const NotificationSchedule& Current() const { return _schedule; }
    std::filesystem::path File() const { return _file; }

    // What the file records of an entry that did not show, and why.
    static constexpr std::string_view SHOWN = "shown";
    static constexpr std::string_view SHOWING = "handed to the desktop";
    static constexpr std::string_view DUE_WHILE_CLOSED = "fell due while the game was closed";
    static constexpr std::string_view ALREADY_PAST = "its time had passed when it was scheduled";
    static constexpr std::string_view NOT_SHOWN = "not shown: ";

  private:
    LocalMoment Now() const;
    bool Put(int32_t id, const Notification& notification, std::string_view channel,
             bool must_be_scheduled);
    void HandToDesktop(ScheduledNotification& entry);
    void TakeAnswers();
    void Changed() { _is_changed = true; }
    void Save();
    void Log(const std::string& line) const;

    std::filesystem::path _file;
    const WallClock& _clock;
    LogSink _log;
    NotificationSchedule _schedule;
    std::map<int32_t, uint64_t> _showing;  // ids handed to the desktop -> which showing
    uint64_t _next_serial = 1;
    bool _is_changed = false;
    bool _can_save = true;  // false when a damaged file could not be set aside
    // Held while the game runs: the reminder command then leaves the showing to the game.
    std::optional<ScheduleLock> _lock;
    NotificationWorker _worker;  // last: its thread ends before the rest goes
};

}  // namespace kestrune
