/*
 * Gathers what a player's folder holds into one StateReport and renders that report as plain text
 * or JSON. ReadStateReport does all the file access: it reads the record file, the preferences
 * store and the reminder schedule, then settles which credits and VIP points count. It fails only
 * when the folder is unusable, the record file is unreadable or none of the three sources is
 * there; other trouble is written into the report. The two formatters work from the finished
 * report alone.
 */
#include "tools/state/state_report.hpp"

#include <nlohmann/json.hpp>

#include "platform/system/utc_text.hpp"
#include "session/economy/economy_rules.hpp"
#include "session/economy/economy_tables.hpp"
#include "session/state/stored_keys.hpp"

namespace kestrune {

namespace {

// Damaged leaves the switch for the final return, so a value outside the enum also reads as
// "damaged". With no default case, a compiler can warn when a new status is added.
std::string StatusName(RecordFileRead::Status status) {
    switch (status) {
        case RecordFileRead::Status::Good:
            return "good";
        case RecordFileRead::Status::Missing:
            return "missing";
        case RecordFileRead::Status::Unreadable:
            return "unreadable";
        case RecordFileRead::Status::Damaged:
            break;
    }
    return "damaged";
}

}  // namespace

Result<StateReport> ReadStateReport(const std::filesystem::path& folder) {
    std::error_code fs_error;
    const auto status = std::filesystem::status(folder, fs_error);
    // A path that does not exist is let through here, so the folder test below reports it; other
    // errors, such as denied access, keep the system's message.
    if (fs_error && fs_error != std::errc::no_such_file_or_directory) {
        return Failure("cannot read " + folder.string() + ": " + fs_error.message());
    }
    if (!std::filesystem::is_directory(status)) {
        return Failure("no player data: " + folder.string() + " is not a folder");
    }
    const auto record_path = folder / RECORD_FILE_NAME;
    const auto file = ReadRecordFile(record_path);
    // Figures that stand in for a file that could not be read would pass for the player's.
    if (file.status == RecordFileRead::Status::Unreadable) {
        return Failure("cannot read " + record_path.string() + ": " + file.reason);
    }
    SecurePrefs prefs(folder, LogSink{}, SecurePrefs::Mode::ReadOnly);
    auto notifications = ReadScheduleFile(folder / NOTIFICATION_FILE_NAME);
    // All three sources must be absent to fail. With no record file and no open store, a schedule
    // that is merely damaged still yields a report.
    if (file.status == RecordFileRead::Status::Missing && !prefs.IsOpen() &&
        notifications.status == ScheduleFileRead::Status::Missing) {
        return Failure("no player data in " + folder.string());
    }

    StateReport report;
    report.record_status = StatusName(file.status);
    // The record file and the stored figures can disagree, so ChooseCash decides between them. The
    // rank is computed from its result, not from either source directly.
    const auto choice = ChooseCash(file, Read(prefs, CreditKey()), Read(prefs, VIPKey()),
                                   ReadReplacedFigures(prefs));
    report.cash = choice.cash;
    report.source = choice.source;
    report.rank = GetVIPRank(report.cash.vip);
    for (const auto& entry : ListStoredKeys()) {
        const auto value = prefs.Find(entry.name);
        if (!value) continue;
        StateReport::Entry shown{.key = entry.name, .text = value->text, .number = std::nullopt};
        // A set number is what tells the formatters the value's form: a stored text "12" prints
        // quoted in JSON, a stored number 12 prints bare.
        if (value->form != PlainValue::Form::Text) shown.number = value->number;
        report.entries.push_back(std::move(shown));
    }
    // Only Good fills the schedule; otherwise it stays empty and the status text says why. An
    // unreadable schedule, unlike an unreadable record file, does not fail the report.
    switch (notifications.status) {
        case ScheduleFileRead::Status::Good:
            report.notification_status = "good";
            report.notifications = std::move(notifications.schedule);
            break;
        case ScheduleFileRead::Status::Missing:
            report.notification_status = "missing";
            break;
        case ScheduleFileRead::Status::Damaged:
            report.notification_status = "damaged: " + notifications.error;
            break;
        case ScheduleFileRead::Status::Unreadable:
            report.notification_status = "unreadable: " + notifications.error;
            break;
    }
    if (!prefs.IsOpen()) report.note = prefs.OpenError();
    return report;
}

std::string FormatText(const StateReport& report) {
    std::string text;
    text += "credits: " + std::to_string(report.cash.credit) + "\n";
    text += "vip points: " + std::to_string(report.cash.vip) + "\n";
    text += "vip rank: " + std::to_string(report.rank);
    // Rank 0 prints as a bare number. A higher rank indexes VIP_NAME directly, so it must stay
    // below that table's size.
    if (report.rank > 0) {
        text += " (" + std::string(VIP_NAME[static_cast<size_t>(report.rank)]) + ")";
    }
    text += "\n";
    text += "record file: " + report.record_status + "\n";
    text += "stored keys:\n";
    for (const auto& entry : report.entries) {
        // This tests whether a number is present, not its value, so a stored 0 prints as 0.
        text += "  " + entry.key + " = " +
                (entry.number ? std::to_string(*entry.number) : entry.text) + "\n";
    }
    text += "notifications (" + std::string(NOTIFICATION_FILE_NAME) + ": " +
            report.notification_status + "):\n";
    for (const auto& n : report.notifications.notifications) {
        text += "  " + std::to_string(n.id) + " " + std::string(StatusName(n.status)) + " " +
                FormatLocal(n.notification.fire_time) + " [" + n.channel + "] " +
                n.notification.title + " / " + n.notification.body;
        if (!n.delivery.empty()) text += " (" + n.delivery + ")";
        text += "\n";
    }
    return text;
}

std::string FormatJson(const StateReport& report) {
    nlohmann::ordered_json json;
    json["credit"] = report.cash.credit;
    json["vip"] = report.cash.vip;
    json["rank"] = report.rank;
    json["record_file"] = report.record_status;
    // ordered_json keeps its members in a vector, so adding one to json can move the others and
    // leave this reference dangling. Finish with keys before "notifications" is added.
    auto& keys = json["keys"] = nlohmann::ordered_json::object();
    for (const auto& entry : report.entries) {
        if (entry.number) {
            keys[entry.key] = *entry.number;
        } else {
            keys[entry.key] = entry.text;
        }
    }
    auto& notifications = json["notifications"] = nlohmann::ordered_json::object();
    notifications["file"] = report.notification_status;
    // The same holds here: fill channels before "scheduled" is added to the same object. Starting
    // from an empty array makes a report without channels print [] rather than null.
    auto& channels = notifications["channels"] = nlohmann::ordered_json::array();
    for (const auto& c : report.notifications.channels) {
        channels.push_back({{"id", c.id},
                            {"name", c.name},
                            {"description", c.description},
                            {"importance", static_cast<int32_t>(c.importance)}});
    }
    auto& scheduled = notifications["scheduled"] = nlohmann::ordered_json::array();
    for (const auto& n : report.notifications.notifications) {
        scheduled.push_back({{"id", n.id},
                             {"channel", n.channel},
                             {"title", n.notification.title},
                             {"body", n.notification.body},
                             {"fire_time", FormatLocal(n.notification.fire_time)},
                             {"status", StatusName(n.status)},
                             {"delivery", n.delivery}});
    }
    // a stored text need not be valid UTF-8; show what can be shown rather than fail
    return json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace kestrune
