#include "platform/notifications/reminder_timers.hpp"

#include <cstdint>
#include <cstdio>

#include "platform/system/utc_text.hpp"

namespace kestrune {

namespace {

// FNV-1a: short, stable across builds and machines.
uint32_t Fingerprint(std::string_view text) {
    uint32_t hash = 2166136261u;
    for (const char c : text) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return hash;
}

void AddUnits(const std::string& prefix, int32_t id, const TimerSettings& settings,
              LocalMoment fire, std::vector<TimerUnit>& out) {
    const std::string base = prefix + std::to_string(id);
    const std::string number = std::to_string(id);
    std::string timer = "# A Kestrune reminder; the game replaces or removes it as they change.\n";
    timer += "[Unit]\nDescription=Kestrune reminder " + number + "\n\n";
    timer += "[Timer]\nOnCalendar=" + CalendarMoment(fire) + "\nAccuracySec=1s\n\n";
    timer += "[Install]\nWantedBy=timers.target\n";
    std::string service = "# Shows Kestrune's reminder " + number + " and exits.\n";
    service += "[Unit]\nDescription=Kestrune reminder " + number + "\n\n";
    service += "[Service]\nType=oneshot\nExecStart=" + QuoteForUnit(settings.program.string()) +
               " --notify " + number + " --data-dir " +
               QuoteForUnit(settings.data_folder.string()) + "\n";
    out.push_back({.name = base + ".timer", .text = std::move(timer)});
    out.push_back({.name = base + ".service", .text = std::move(service)});
}

}  // namespace

std::string TimerPrefix(const std::filesystem::path& data_folder) {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", Fingerprint(data_folder.string()));
    return std::string("kestrune-reminder-") + hex + "-";
}

std::string QuoteForUnit(std::string_view word) {
    std::string quoted = "\"";
    for (const char c : word) {
        switch (c) {
            case '\\':
                quoted += "\\\\";
                break;
            case '"':
                quoted += "\\\"";
                break;
            case '%':
                quoted += "%%";
                break;
            case '$':
                quoted += "$$";
                break;
            default:
                quoted += c;
        }
    }
    return quoted + "\"";
}

Result<> CheckUnitPath(const std::filesystem::path& path) {
    const std::string text = path.string();
    if (text.empty() || !path.is_absolute()) return Failure("not an absolute path: " + text);
    for (const char c : text) {
        const auto byte = static_cast<uint8_t>(c);
        if (byte < 0x20 || byte == 0x7f) return Failure("a control character in the path " + text);
    }
    return {};
}

std::string CalendarMoment(LocalMoment moment) {
    return FormatLocal(moment);
}

Result<std::vector<TimerUnit>> TimerUnits(const NotificationSchedule& schedule,
                                          const TimerSettings& settings, LocalMoment now) {
    for (const auto* path : {&settings.program, &settings.data_folder, &settings.unit_folder}) {
        if (Result<> checked = CheckUnitPath(*path); !checked) return Failure(checked.error());
    }
    const std::string prefix = TimerPrefix(settings.data_folder);
    std::vector<TimerUnit> units;
    for (const auto& entry : schedule.notifications) {
        if (entry.status != NotificationStatus::Scheduled || entry.notification.fire_time <= now) {
            continue;
        }
        AddUnits(prefix, entry.id, settings, entry.notification.fire_time, units);
    }
    return units;
}

}  // namespace kestrune
