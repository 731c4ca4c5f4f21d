#include "tools/state/state_report.hpp"

#include <nlohmann/json.hpp>

#include "session/economy/economy_rules.hpp"
#include "session/economy/economy_tables.hpp"
#include "session/state/stored_keys.hpp"

namespace kestrune {

namespace {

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

std::optional<StateReport> ReadStateReport(const std::filesystem::path& folder,
                                           std::string& error) {
    std::error_code fs_error;
    const auto status = std::filesystem::status(folder, fs_error);
    if (fs_error && fs_error != std::errc::no_such_file_or_directory) {
        error = "cannot read " + folder.string() + ": " + fs_error.message();
        return std::nullopt;
    }
    if (!std::filesystem::is_directory(status)) {
        error = "no player data: " + folder.string() + " is not a folder";
        return std::nullopt;
    }
    const auto record_path = folder / RECORD_FILE_NAME;
    const auto file = ReadRecordFile(record_path);
    // Figures that stand in for a file that could not be read would pass for the player's.
    if (file.status == RecordFileRead::Status::Unreadable) {
        error = "cannot read " + record_path.string() + ": " + file.reason;
        return std::nullopt;
    }
    SecurePrefs prefs(folder, LogSink{}, SecurePrefs::Mode::ReadOnly);
    if (file.status == RecordFileRead::Status::Missing && !prefs.IsOpen()) {
        error = "no player data in " + folder.string();
        return std::nullopt;
    }

    StateReport report;
    report.record_status = StatusName(file.status);
    const auto choice = ChooseCash(file, Read(prefs, CreditKey()), Read(prefs, VIPKey()));
    report.cash = choice.cash;
    report.source = choice.source;
    report.rank = GetVIPRank(report.cash.vip);
    for (const auto& entry : ListStoredKeys()) {
        const auto value = prefs.Find(entry.name);
        if (!value) continue;
        StateReport::Entry shown{.key = entry.name, .text = value->text, .number = std::nullopt};
        if (value->form != PlainValue::Form::Text) shown.number = value->number;
        report.entries.push_back(std::move(shown));
    }
    if (!prefs.IsOpen()) error = prefs.OpenError();
    return report;
}

std::string FormatText(const StateReport& report) {
    std::string text;
    text += "credits: " + std::to_string(report.cash.credit) + "\n";
    text += "vip points: " + std::to_string(report.cash.vip) + "\n";
    text += "vip rank: " + std::to_string(report.rank);
    if (report.rank > 0) {
        text += " (" + std::string(VIP_NAME[static_cast<size_t>(report.rank)]) + ")";
    }
    text += "\n";
    text += "record file: " + report.record_status + "\n";
    text += "stored keys:\n";
    for (const auto& entry : report.entries) {
        text += "  " + entry.key + " = " +
                (entry.number ? std::to_string(*entry.number) : entry.text) + "\n";
    }
    return text;
}

std::string FormatJson(const StateReport& report) {
    nlohmann::ordered_json json;
    json["credit"] = report.cash.credit;
    json["vip"] = report.cash.vip;
    json["rank"] = report.rank;
    json["record_file"] = report.record_status;
    auto& keys = json["keys"] = nlohmann::ordered_json::object();
    for (const auto& entry : report.entries) {
        if (entry.number) {
            keys[entry.key] = *entry.number;
        } else {
            keys[entry.key] = entry.text;
        }
    }
    // a stored text need not be valid UTF-8; show what can be shown rather than fail
    return json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace kestrune
