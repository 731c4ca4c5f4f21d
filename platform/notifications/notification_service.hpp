#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kestrune {

// Reminders the game leaves with the system to be shown at a given local date and time, even
// while the game is in the background.

// A fire time: a local date and time to the second, with no zone (a reminder for 10:00 stays
// at 10:00 when the player's zone changes).
using LocalMoment = std::chrono::local_seconds;

// How much a channel's notifications may interrupt, on the scale 0 none, 1 min, 2 low,
// 3 default, 4 high.
enum class NotificationImportance : int32_t { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };

// The group notifications are posted to; the system lets the player silence each channel.
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;

    friend bool operator==(const NotificationChannel&, const NotificationChannel&) = default;
};

// One notification as handed to the service. Titles and bodies are plain text (UTF-8), shown as
// they are.
struct Notification {
    std::string title;
    std::string body;
    std::string small_icon;  // the names of the app's icons
    std::string large_icon;
    LocalMoment fire_time{};

    friend bool operator==(const Notification&, const Notification&) = default;
};

// What the service says of an id.
enum class NotificationStatus {
    Scheduled,  // waiting to fire
    Delivered,  // its time came: shown, or recorded as shown where nothing can show it
    Unknown,    // never scheduled, cancelled, or unavailable
};

enum class PermissionStatus { Pending, Allowed, Denied };

// The answer to a request for permission to show notifications; it may take frames to come.
class PermissionRequest {
  public:
    virtual ~PermissionRequest() = default;
    virtual PermissionStatus Status() const = 0;
};

// The system's local-notification service. Main thread only; no call waits on the system.
class NotificationService {
  public:
    virtual ~NotificationService() = default;

    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual NotificationStatus Status(int32_t id) const = 0;
    // The fire time of a delivered id that was handed to the desktop to be shown; nothing for
    // any other (still scheduled, unknown, or whose time went by unshown).
    virtual std::optional<LocalMoment> ShownTime(int32_t id) const = 0;
    // Forgets the id; a notification of it that is showing is withdrawn.
    virtual void Cancel(int32_t id) = 0;
    // New content and fire time for an id that is still scheduled; false (nothing changes) when
    // it is not.
    virtual bool Replace(int32_t id, const Notification& notification,
                         std::string_view channel) = 0;
    // Schedules under an explicit id, in place of whatever the id held; false when the channel
    // is not registered or the service keeps no more.
    virtual bool Schedule(int32_t id, const Notification& notification,
                          std::string_view channel) = 0;
    virtual std::unique_ptr<PermissionRequest> RequestPermission() = 0;
};

}  // namespace kestrune
