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
Result<std::string> Text(const Json& object, const char* name, size_t limit) {
    const auto found = object.find(name);
    if (found == object.end() || !found->is_string()) {
        return Failure(std::string("\"") + name + "\" is not a text");
    }
    auto text = found->get<std::string>();
    if (text.size() > limit) return Failure(std::string("\"") + name + "\" is too long");
    return text;
}

Result<int64_t> Whole(const Json& object, const char* name, int64_t low, int64_t high) {
    const auto found = object.find(name);
    if (found == object.end() || !found->is_number_integer()) {
        return Failure(std::string("\"") + name + "\" is not a whole number");
    }
    // Large positive numbers are kept unsigned by the parser.
    if (found->is_number_unsigned() &&
        found->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        return Failure(std::string("\"") + name + "\" is out of range");
    }
    const auto value = found->get<int64_t>();
    if (value < low || value > high)
        return Failure(std::string("\"") + name + "\" is out of range");
    return value;
}

// Every member is read; of several that are wrong, the last one read is named.
template <class... Read>
std::optional<std::string> LastFailure(const Read&... reads) {
    std::optional<std::string> why;
    ((reads ? void() : void(why = reads.error())), ...);
    return why;
}

Result<NotificationChannel> ReadChannel(const Json& json) {
    if (!json.is_object()) return Failure("a channel is not an object");
    auto id = Text(json, "id", MAX_NOTIFICATION_NAME);
    auto name = Text(json, "name", MAX_NOTIFICATION_NAME);
    auto description = Text(json, "description", MAX_NOTIFICATION_TEXT);
    const auto importance = Whole(json, "importance", 0, 4);
    if (auto why = LastFailure(id, name, description, importance)) return Failure(std::move(*why));
    return NotificationChannel{.id = std::move(*id),
                               .name = std::move(*name),
                               .description = std::move(*description),
                               .importance = static_cast<NotificationImportance>(*importance)};
}

Result<ScheduledNotification> ReadEntry(const Json& json) {
    if (!json.is_object()) return Failure("a notification is not an object");
    const auto id =
        Whole(json, "id", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    auto channel = Text(json, "channel", MAX_NOTIFICATION_NAME);
    auto title = Text(json, "title", MAX_NOTIFICATION_TEXT);
    auto body = Text(json, "body", MAX_NOTIFICATION_TEXT);
    auto small_icon = Text(json, "small_icon", MAX_NOTIFICATION_NAME);
    auto large_icon = Text(json, "large_icon", MAX_NOTIFICATION_NAME);
    const auto fire_text = Text(json, "fire_time", MAX_NOTIFICATION_NAME);
    const auto status_text = Text(json, "status", MAX_NOTIFICATION_NAME);
    auto delivery = Text(json, "delivery", MAX_NOTIFICATION_TEXT);
    if (auto why = LastFailure(id, channel, title, body, small_icon, large_icon, fire_text,
                               status_text, delivery)) {
        return Failure(std::move(*why));
    }
    const auto fire_time = ParseLocal(*fire_text);
    if (!fire_time) return Failure("\"fire_time\" is not a local date and time");
    NotificationStatus status;
    if (*status_text == StatusName(NotificationStatus::Scheduled)) {
        status = NotificationStatus::Scheduled;
    } else if (*status_text == StatusName(NotificationStatus::Delivered)) {
        status = NotificationStatus::Delivered;
    } else {
        return Failure("\"status\" is neither scheduled nor delivered");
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

// The pointer leads into the vector, so adding or removing notifications can invalidate it. Null
// when no entry has the id.
ScheduledNotification* NotificationSchedule::Find(int32_t id) {
    const auto found = std::find_if(notifications.begin(), notifications.end(),
                                    [id](const ScheduledNotification& n) { return n.id == id; });
    return found == notifications.end() ? nullptr : &*found;
}

const ScheduledNotification* NotificationSchedule::Find(int32_t id) const {
    // Casting const away is sound because the other overload only searches, and the result becomes
    // const again on return.
    return const_cast<NotificationSchedule*>(this)->Find(id);
}

// The pointer is good only until `channels` changes; null when the id is not listed.
const NotificationChannel* NotificationSchedule::FindChannel(std::string_view id) const {
    const auto found = std::find_if(channels.begin(), channels.end(),
                                    [id](const NotificationChannel& c) { return c.id == id; });
    return found == channels.end() ? nullptr : &*found;
}

// The views refer to string literals, so they stay valid for the whole run. The switch has no
// default, which lets a compiler warn when an enumerator is added without a word for it.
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

// Applies none of the bounds that ParseScheduleFile enforces, so a schedule must already keep to
// them for its text to be read back.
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
    // ordered_json keeps its members in a vector, so adding this key may move the earlier ones:
    // the reference `channels` must not be used from here on.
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

Result<NotificationSchedule> ParseScheduleFile(std::string_view text) {
    if (text.size() > MAX_NOTIFICATION_FILE) {
        return Failure("larger than 1 MiB");
    }
    const Json json = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded() || !json.is_object()) {
        return Failure("not a JSON object");
    }
    const auto version = Whole(json, "version", 0, std::numeric_limits<int32_t>::max());
    if (!version) return Failure(version.error());
    if (*version != FILE_VERSION) {
        return Failure("version " + std::to_string(*version) + " is not known");
    }
    const auto channels = json.find("channels");
    const auto notifications = json.find("notifications");
    if (channels == json.end() || !channels->is_array() || notifications == json.end() ||
        !notifications->is_array()) {
        return Failure("\"channels\" or \"notifications\" is not a list");
    }
    if (channels->size() > MAX_NOTIFICATION_CHANNELS ||
        notifications->size() > MAX_SCHEDULED_NOTIFICATIONS) {
        return Failure("more channels or notifications than the service keeps");
    }
    NotificationSchedule schedule;
    for (const auto& item : *channels) {
        auto channel = ReadChannel(item);
        if (!channel) return Failure(channel.error());
        if (schedule.FindChannel(channel->id) != nullptr) {
            return Failure("channel \"" + channel->id + "\" is listed twice");
        }
        schedule.channels.push_back(std::move(*channel));
    }
    for (const auto& item : *notifications) {
        auto entry = ReadEntry(item);
        if (!entry) return Failure(entry.error());
        if (schedule.Find(entry->id) != nullptr) {
            return Failure("notification " + std::to_string(entry->id) + " is listed twice");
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
    auto schedule = ParseScheduleFile(text);
    if (!schedule) {
        read.status = ScheduleFileRead::Status::Damaged;
        read.error = std::move(schedule.error());
        return read;
    }
    read.status = ScheduleFileRead::Status::Good;
    read.schedule = std::move(*schedule);
    return read;
}

}  // namespace kestrune
