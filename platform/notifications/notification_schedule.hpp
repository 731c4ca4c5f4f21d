#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/notifications/notification_service.hpp"
#include "platform/system/result.hpp"

namespace kestrune {

inline constexpr std::string_view NOTIFICATION_FILE_NAME = "notifications.json";

// What the file keeps of each id: its notification, its channel, whether it is still waiting,
// and what became of it when its time came ("shown", or why it was not).
struct ScheduledNotification {
    int32_t id = 0;
    std::string channel;
    Notification notification;
    NotificationStatus status = NotificationStatus::Scheduled;  // Scheduled or Delivered
    std::string delivery;

    friend bool operator==(const ScheduledNotification&, const ScheduledNotification&) = default;
};

// The service's whole state: its channels and its notifications, in the order they came.
struct NotificationSchedule {
    std::vector<NotificationChannel> channels;
    std::vector<ScheduledNotification> notifications;

    ScheduledNotification* Find(int32_t id);
    const ScheduledNotification* Find(int32_t id) const;
    const NotificationChannel* FindChannel(std::string_view id) const;

    friend bool operator==(const NotificationSchedule&, const NotificationSchedule&) = default;
};

// Bounds of what the service keeps and of what it reads back.
inline constexpr size_t MAX_SCHEDULED_NOTIFICATIONS = 256;
inline constexpr size_t MAX_NOTIFICATION_CHANNELS = 16;
inline constexpr size_t MAX_NOTIFICATION_TEXT = 4096;  // bytes of a title, a body, a delivery
inline constexpr size_t MAX_NOTIFICATION_NAME = 256;   // bytes of a channel's id or name, an icon
inline constexpr size_t MAX_NOTIFICATION_FILE = 1 << 20;

// The file: JSON, fire times as local "YYYY-MM-DD HH:MM:SS", statuses "scheduled" and
// "delivered".
std::string FormatScheduleFile(const NotificationSchedule& schedule);
// A failure, saying where, when the text is not such a file or breaks a bound.
Result<NotificationSchedule> ParseScheduleFile(std::string_view text);

struct ScheduleFileRead {
    // Unreadable: no right to read it, or not a regular file (a folder, a FIFO, a device, or a
    // symbolic link, which is not followed); it is not ours to move or replace.
    enum class Status { Good, Missing, Damaged, Unreadable };
    Status status = Status::Missing;
    NotificationSchedule schedule;  // empty unless Good
    std::string error;              // why it is damaged or unreadable
};
// Reads the file without changing anything.
ScheduleFileRead ReadScheduleFile(const std::filesystem::path& path);

std::string_view StatusName(NotificationStatus status);

}  // namespace kestrune
