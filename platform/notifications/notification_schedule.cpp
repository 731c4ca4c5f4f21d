#include "platform/notifications/notification_schedule.hpp"

#include <algorithm>
#include <fstream>
#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/storage/file_read.hpp"
#include "platform/system/utc_text.hpp"

namespace kestrune {

namespace {

using Json = nlohmann::ordered_json;

constexpr int FILE_VERSION = 1;

// A member of `object` that is a text of at most `limit` bytes.
std::optional<std::string> Text(const Json& object, const char* name, size_t limit,
                                std::string& error) {
    const auto found = object.find(name);
    if (found == object.end() || !found->is_string()) {
        error = std::string("\"") + name + "\" is not a text";
        return std::nullopt;
    }
    auto text = found->get<std::string>();
    if (text.size() > limit) {
        error = std::string("\"") + name + "\" is too long";
        return std::nullopt;
    }
    return text;
}

std::optional<int64_t> Whole(const Json& object, const char* name, int64_t low, int64_t high,
                             std::string& error) {
    const auto found = object.find(name);
    if (found == object.end() || !found->is_number_integer()) {
        error = std::string("\"") + name + "\" is not a whole number";
        return std::nullopt;
    }
    // Large positive numbers are kept unsigned by the parser.
    if (found->is_number_unsigned() &&
        found->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        error = std::string("\"") + name + "\" is out of range";
        return std::nullopt;
    }
    const auto value = found->get<int64_t>();
    if (value < low || value > high) {
        error = std::string("\"") + name + "\" is out of range";
        return std::nullopt;
    }
    return value;
}

std::optional<NotificationChannel> ReadChannel(const Json& json, std::string& error) {
    if (!json.is_object()) {
        error = "a channel is not an object";
        return std::nullopt;
    }
    auto id = Text(json, "id", MAX_NOTIFICATION_NAME, error);
    auto name = Text(json, "name", MAX_NOTIFICATION_NAME, error);
    auto description = Text(json, "description", MAX_NOTIFICATION_TEXT, error);
    const auto importance = Whole(json, "importance", 0, 4, error);
    if (!id || !name || !description || !importance) return std::nullopt;
    return NotificationChannel{.id = std::move(*id),
                               .name = std::move(*name),
                               .description = std::move(*description),
                               .importance = static_cast<NotificationImportance>(*importance)};
}

std::optional<ScheduledNotification> ReadEntry(const Json& json, std::string& error) {
    if (!json.is_object()) {
        error = "a notification is not an object";
        return std::nullopt;
    }
    const auto id = Whole(json, "id", std::numeric_limits<int32_t>::min(),
                          std::numeric_limits<int32_t>::max(), error);
    auto channel = Text(json, "channel", MAX_NOTIFICATION_NAME, error);
    auto title = Text(json, "title", MAX_NOTIFICATION_TEXT, error);
    auto body = Text(json, "body", MAX_NOTIFICATION_TEXT, error);
    auto small_icon = Text(json, "small_icon", MAX_NOTIFICATION_NAME, error);
    auto large_icon = Text(json, "large_icon", MAX_NOTIFICATION_NAME, error);
    const auto fire_text = Text(json, "fire_time", MAX_NOTIFICATION_NAME, error);
    const auto status_text = Text(json, "status", MAX_NOTIFICATION_NAME, error);
    auto delivery = Text(json, "delivery", MAX_NOTIFICATION_TEXT, error);
    if (!id || !channel || !title || !body || !small_icon || !large_icon || !fire_text ||
        !status_text || !delivery) {
        return std::nullopt;
    }
    const auto fire_time = ParseLocal(*fire_text);
    if (!fire_time) {
        error = "\"fire_time\" is not a local date and time";
        return std::nullopt;
    }
    NotificationStatus status;
    if (*status_text == StatusName(NotificationStatus::Scheduled)) {
        status = NotificationStatus::Scheduled;
    } else if (*status_text == StatusName(NotificationStatus::Delivered)) {
        status = NotificationStatus::Delivered;
    } else {
        error = "\"status\" is neither scheduled nor delivered";
        return std::nullopt;
    }
    return ScheduledNotification{.id = static_cast<int32_t>(*id),
                                 .channel = std::move(*channel),
                                 .notification = {.title = std::move(*title),
                                                  .body = std::move(*body),
                                                  .small_icon = std::move(*small_icon),
                                                  .large_icon = std::move(*large_icon),
                                                  .fire_time = *fire_time},
                                 .status = status,
                                 .delivery = std::move(*delivery)};
}

}  // namespace

ScheduledNotification* NotificationSchedule::Find(int32_t id) {
    const auto found = std::find_if(notifications.begin(), notifications.end(),
                                    [id](const ScheduledNotification& n) { return n.id == id; });
    return found == notifications.end() ? nullptr : &*found;
}

const ScheduledNotification* NotificationSchedule::Find(int32_t id) const {
    return const_cast<NotificationSchedule*>(this)->Find(id);
}

const NotificationChannel* NotificationSchedule::FindChannel(std::string_view id) const {
    const auto found = std::find_if(channels.begin(), channels.end(),
                                    [id](const NotificationChannel& c) { return c.id == id; });
    return found == channels.end() ? nullptr : &*found;
}

std::string_view StatusName(NotificationStatus status) {
    switch (status) {
        case NotificationStatus::Scheduled:
            return "scheduled";
        case NotificationStatus::Delivered:
            return "delivered";
        case NotificationStatus::Unknown:
            break;
    }
    return "unknown";
}

std::string FormatScheduleFile(const NotificationSchedule& schedule) {
    Json json;
    json["version"] = FILE_VERSION;
    auto& channels = json["channels"] = Json::array();
    for (const auto& c : schedule.channels) {
        channels.push_back({{"id", c.id},
                            {"name", c.name},
                            {"description", c.description},
                            {"importance", static_cast<int32_t>(c.importance)}});
    }
    auto& notifications = json["notifications"] = Json::array();
    for (const auto& n : schedule.notifications) {
        notifications.push_back({{"id", n.id},
                                 {"channel", n.channel},
                                 {"title", n.notification.title},
                                 {"body", n.notification.body},
                                 {"small_icon", n.notification.small_icon},
                                 {"large_icon", n.notification.large_icon},
                                 {"fire_time", FormatLocal(n.notification.fire_time)},
                                 {"status", StatusName(n.status)},
                                 {"delivery", n.delivery}});
    }
    // Texts that are not UTF-8 are written with replacement characters rather than lost.
    return json.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::optional<NotificationSchedule> ParseScheduleFile(std::string_view text, std::string& error) {
    if (text.size() > MAX_NOTIFICATION_FILE) {
        error = "larger than 1 MiB";
        return std::nullopt;
    }
    const Json json = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded() || !json.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    const auto version = Whole(json, "version", 0, std::numeric_limits<int32_t>::max(), error);
    if (!version) return std::nullopt;
    if (*version != FILE_VERSION) {
        error = "version " + std::to_string(*version) + " is not known";
        return std::nullopt;
    }
    const auto channels = json.find("channels");
    const auto notifications = json.find("notifications");
    if (channels == json.end() || !channels->is_array() || notifications == json.end() ||
        !notifications->is_array()) {
        error = "\"channels\" or \"notifications\" is not a list";
        return std::nullopt;
    }
    if (channels->size() > MAX_NOTIFICATION_CHANNELS ||
        notifications->size() > MAX_SCHEDULED_NOTIFICATIONS) {
        error = "more channels or notifications than the service keeps";
        return std::nullopt;
    }
    NotificationSchedule schedule;
    for (const auto& item : *channels) {
        auto channel = ReadChannel(item, error);
        if (!channel) return std::nullopt;
        if (schedule.FindChannel(channel->id) != nullptr) {
            error = "channel \"" + channel->id + "\" is listed twice";
            return std::nullopt;
        }
        schedule.channels.push_back(std::move(*channel));
    }
    for (const auto& item : *notifications) {
        auto entry = ReadEntry(item, error);
        if (!entry) return std::nullopt;
        if (schedule.Find(entry->id) != nullptr) {
            error = "notification " + std::to_string(entry->id) + " is listed twice";
            return std::nullopt;
        }
        schedule.notifications.push_back(std::move(*entry));
    }
    return schedule;
}

ScheduleFileRead ReadScheduleFile(const std::filesystem::path& path) {
    ScheduleFileRead read;
    // Never through a link, never waiting on a FIFO.
    FileRead file = ReadSmallFile(path, MAX_NOTIFICATION_FILE);
    if (file.status == FileRead::Status::Missing) return read;
    if (file.status == FileRead::Status::Unreadable) {
        read.status = ScheduleFileRead::Status::Unreadable;
        read.error = "not a file that can be read (" + file.reason + ")";
        return read;
    }
    if (file.status == FileRead::Status::TooLarge) {
        read.status = ScheduleFileRead::Status::Damaged;
        read.error = "the file is too large";
        return read;
    }
    const std::string& text = file.bytes;
    auto schedule = ParseScheduleFile(text, read.error);
    if (!schedule) {
        read.status = ScheduleFileRead::Status::Damaged;
        return read;
    }
    read.status = ScheduleFileRead::Status::Good;
    read.schedule = std::move(*schedule);
    return read;
}

}  // namespace kestrune
