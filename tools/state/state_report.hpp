#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/notifications/notification_schedule.hpp"
#include "platform/system/result.hpp"
#include "session/state/player_wallet.hpp"

namespace kestrune {

// What a player's folder holds, read without changing anything.
struct StateReport {
    std::string record_status;  // "good", "missing" or "damaged"
    PlayerData cash;            // as the game would load it
    CashSource source = CashSource::RecordFile;
    int32_t rank = 0;
    struct Entry {
        std::string key;
        std::string text;               // a text value
        std::optional<int64_t> number;  // or a number
    };
    std::vector<Entry> entries;  // every stored key that has a value
    // The reminders the game left with the notification service.
    std::string notification_status;  // "good", "missing" or "damaged: why"
    NotificationSchedule notifications;
    // What could not be read though the report stands (the preferences store), or "".
    std::string note;
};

// A failure saying why when the folder holds no player data or its record file cannot be read.
Result<StateReport> ReadStateReport(const std::filesystem::path& folder);

std::string FormatText(const StateReport& report);
std::string FormatJson(const StateReport& report);

}  // namespace kestrune
