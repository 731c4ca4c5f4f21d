#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system/result.hpp"
#include "platform/system/wall_clock.hpp"

namespace CLI {
class App;
}

namespace kestrune {

// The command line's choice of date and time zone: a run that starts on a given day (a
// holiday, the day before a streak breaks) in a given zone, for trying the bonuses and the
// reminders without touching the system's clock.
struct ClockOptions {
    std::optional<std::chrono::sys_seconds> now;     // --now "2026-12-23 10:00:00", UTC
    std::optional<std::chrono::seconds> utc_offset;  // --utc-offset +01:00
    std::string time_zone;                           // --time-zone Europe/Berlin
};

// Adds --now, --utc-offset and --time-zone; each value is checked as it is parsed.
void AddClockOptions(CLI::App& cli, ClockOptions& options);

// "2026-12-23 10:00:00", "2026-12-23 10:00" or "2026-12-23" (midnight); a 'T' may stand for the
// blank. Years 1970 to 9999.
std::optional<std::chrono::sys_seconds> ParseClockMoment(std::string_view text);
// "+01:00", "-05:30", "+0530", "+01" or "Z": from -14:00 to +14:00.
std::optional<std::chrono::seconds> ParseUtcOffset(std::string_view text);
// A name of the time-zone database ("Europe/Berlin", "UTC") that has a file under `zoneinfo`:
// letters, digits, '_', '-', '+' and '/' between parts, no empty, "." or ".." part.
bool IsTimeZoneName(std::string_view name, const std::filesystem::path& zoneinfo);
// Where the time-zone database lives: TZDIR, else /usr/share/zoneinfo.
std::filesystem::path ZoneInfoFolder();

// A failure saying what is wrong when the options do not fit together (an offset and a zone
// both given).
Result<> CheckClockOptions(const ClockOptions& options);

// Makes --time-zone the process's time zone. Call it before any other thread starts.
void ApplyTimeZone(const ClockOptions& options);

// The game's wall clock. In a window: the system's clock, unless --now or --utc-offset asks
// for a set one, which then runs with real time. Headless: a set clock that starts at --now (or
// the real moment of the start) and runs with `game_time`, so a script's waits pass the same
// time on the wall clock as in the game. The zone is --utc-offset's, else the system's (which
// --time-zone has set).
std::unique_ptr<WallClock> MakeWallClock(const ClockOptions& options, bool is_headless,
                                         VirtualWallClock::Elapsed game_time);

}  // namespace kestrune
