#include "platform/notifications/reminder_command.hpp"

#include <span>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/notifications/desktop_notifications.hpp"
#include "platform/notifications/notification_schedule.hpp"
#include "platform/storage/durable_file.hpp"

namespace kestrune {

std::optional<ScheduleLock> ScheduleLock::TryTake(const std::filesystem::path& folder) {
    const std::string path = (folder / NOTIFICATION_LOCK_NAME).string();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return std::nullopt;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    return ScheduleLock(fd);
}

ScheduleLock::~ScheduleLock() {
    if (_fd >= 0) ::close(_fd);
}

int RunReminderCommand(const std::filesystem::path& folder, int32_t id, LocalMoment now,
                       DesktopNotifier& notifier, std::ostream& errors) {
    const auto lock = ScheduleLock::TryTake(folder);
    if (!lock) return 0;  // the game runs, and shows its reminders itself
    const std::filesystem::path file = folder / NOTIFICATION_FILE_NAME;
    ScheduleFileRead read = ReadScheduleFile(file);
    if (read.status == ScheduleFileRead::Status::Missing) return 0;
    if (read.status == ScheduleFileRead::Status::Damaged) {
        // The game sets a damaged file aside at its next start; the command leaves it be.
        errors << "kestrune: reminder " << id << " not shown: " << file.string() << ": "
               << read.error << '\n';
        return 1;
    }
    ScheduledNotification* entry = read.schedule.Find(id);
    if (entry == nullptr || entry->status != NotificationStatus::Scheduled ||
        entry->notification.fire_time > now) {
        return 0;
    }
    entry->status = NotificationStatus::Delivered;
    const NotificationChannel* channel = read.schedule.FindChannel(entry->channel);
    if (entry->notification.fire_time + REMINDER_LATE_LIMIT < now) {
        entry->delivery = DesktopNotifications::DUE_WHILE_CLOSED;
    } else if (channel == nullptr || channel->importance == NotificationImportance::None) {
        entry->delivery = std::string(DesktopNotifications::NOT_SHOWN) + "its channel is silent";
    } else {
        const Result<uint32_t> shown =
            notifier.Show({.title = entry->notification.title,
                           .body = entry->notification.body,
                           .urgency = channel->importance >= NotificationImportance::Default
                                          ? DesktopUrgency::Normal
                                          : DesktopUrgency::Low});
        entry->delivery = shown ? std::string(DesktopNotifications::SHOWN)
                                : std::string(DesktopNotifications::NOT_SHOWN) + shown.error();
    }
    const std::string text = FormatScheduleFile(read.schedule);
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    if (const Result<> written = WriteFileAtomically(file, std::span(bytes, text.size()));
        !written) {
        errors << "kestrune: reminder " << id << ": schedule not saved: " << written.error()
               << '\n';
        return 1;
    }
    return 0;
}

}  // namespace kestrune
