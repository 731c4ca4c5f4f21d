/*
 * Turns the command line's texts for date, offset and zone into checked values and builds the
 * game's wall clock from them. The parsers return nothing for bad text, and the option callbacks
 * turn that into a CLI::ValidationError, which stops the parse. Once parsing is done,
 * CheckClockOptions can judge the options together and ApplyTimeZone can change the process's
 * zone. That change has to come before local time is read, because a clock made without an offset
 * follows the process's zone.
 */
#include "platform/system/clock_options.hpp"

#include <cstdlib>
#include <ctime>
#include <system_error>

#include <CLI/CLI.hpp>

#include "platform/system/utc_text.hpp"

namespace kestrune {

namespace {

constexpr int MAX_OFFSET_MINUTES = 14 * 60;
constexpr size_t MAX_ZONE_NAME = 64;

std::optional<int> TwoDigits(std::string_view text) {
    if (text.size() != 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9') {
        return std::nullopt;
    }
    return (text[0] - '0') * 10 + (text[1] - '0');
}

bool IsZoneCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '+';
}

}  // namespace

std::optional<std::chrono::sys_seconds> ParseClockMoment(std::string_view text) {
    std::string full(text);
    // A bare date gains nine characters and reaches 19 at once, so the next step passes it by;
    // "2026-12-23 10:00" has 16 and gains only its seconds. Other lengths go unchanged to
    // ParseUtc, which refuses them.
    if (full.size() == 10) full += " 00:00:00";
    if (full.size() == 16) full += ":00";
    if (full.size() == 19 && full[10] == 'T') full[10] = ' ';
    return ParseUtc(full);
}

std::optional<std::chrono::seconds> ParseUtcOffset(std::string_view text) {
    if (text == "Z") return std::chrono::seconds{0};
    if (text.size() < 3 || (text[0] != '+' && text[0] != '-')) return std::nullopt;
    const int sign = text[0] == '-' ? -1 : 1;
    const std::string_view rest = text.substr(1);
    // Both stay empty when the length fits none of the three forms, and the check below then
    // refuses the text.
    std::optional<int> h, m;
    if (rest.size() == 2) {
        h = TwoDigits(rest);
        m = 0;
    } else if (rest.size() == 4) {
        h = TwoDigits(rest.substr(0, 2));
        m = TwoDigits(rest.substr(2, 2));
    } else if (rest.size() == 5 && rest[2] == ':') {
        h = TwoDigits(rest.substr(0, 2));
        m = TwoDigits(rest.substr(3, 2));
    }
    // The limit is compared in whole minutes: +14:00 is 840 and passes, +14:01 is 841 and does
    // not.
    if (!h || !m || *m > 59 || *h * 60 + *m > MAX_OFFSET_MINUTES) return std::nullopt;
    // The sign covers hours and minutes alike: "-05:30" gives -(5 * 3600 + 30 * 60) = -19800
    // seconds.
    return std::chrono::seconds{sign * (*h * 3600 + *m * 60)};
}

bool IsTimeZoneName(std::string_view name, const std::filesystem::path& zoneinfo) {
    if (name.empty() || name.size() > MAX_ZONE_NAME) return false;
    size_t start = 0;
    // The <= catches a trailing slash: for "Europe/" start reaches 7, the size, and the empty last
    // part is refused. After a good last part start is size + 1, which ends the loop.
    while (start <= name.size()) {
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (const char c : part) {
            if (!IsZoneCharacter(c)) return false;
        }
        start = end + 1;
    }
    std::error_code error;
    // With an error_code a failed lookup answers false instead of throwing. A folder of the
    // database, such as "Europe", is no regular file and is refused too.
    return std::filesystem::is_regular_file(zoneinfo / std::string(name), error);
}

std::filesystem::path ZoneInfoFolder() {
    const char* folder = std::getenv("TZDIR");
    return folder != nullptr && folder[0] != '\0' ? folder : "/usr/share/zoneinfo";
}

Result<> CheckClockOptions(const ClockOptions& options) {
    if (options.utc_offset && !options.time_zone.empty()) {
        return Failure("--utc-offset and --time-zone cannot be given together");
    }
    return {};
}

void ApplyTimeZone(const ClockOptions& options) {
    if (options.time_zone.empty()) return;
    // The leading ':' asks the C library for the database's file of that name.
    ::setenv("TZ", (":" + options.time_zone).c_str(), 1);
    ::tzset();
}

std::unique_ptr<WallClock> MakeWallClock(const ClockOptions& options, bool is_headless,
                                         VirtualWallClock::Elapsed game_time) {
    using namespace std::chrono;
    std::optional<seconds> zone = options.utc_offset;
    const auto start = options.now ? system_clock::time_point(*options.now) : system_clock::now();
    if (is_headless) return std::make_unique<VirtualWallClock>(start, zone, std::move(game_time));
    if (!options.now && !options.utc_offset) return std::make_unique<SystemWallClock>();
    // Elapsed time is taken from the steady clock, so a change of the system's clock during the
    // run does not move the game's.
    const auto began = steady_clock::now();
    return std::make_unique<VirtualWallClock>(
        start, zone, [began] { return duration_cast<nanoseconds>(steady_clock::now() - began); });
}

void AddClockOptions(CLI::App& cli, ClockOptions& options) {
    // The callbacks hold `options` by reference and run during the parse, so it must still exist
    // then.
    cli.add_option_function<std::string>(
           "--now",
           [&options](const std::string& text) {
               options.now = ParseClockMoment(text);
               if (!options.now) {
                   throw CLI::ValidationError("--now", "expected \"YYYY-MM-DD HH:MM:SS\" (UTC)");
               }
           },
           "Start the game's clock at this UTC moment, e.g. \"2026-12-23 10:00:00\"")
        ->type_name("TIME");
    cli.add_option_function<std::string>(
           "--utc-offset",
           [&options](const std::string& text) {
               options.utc_offset = ParseUtcOffset(text);
               if (!options.utc_offset) {
                   throw CLI::ValidationError("--utc-offset",
                                              "expected +HH:MM from -14:00 to +14:00");
               }
           },
           "Local time's offset from UTC, e.g. +01:00 (default: the system's time zone)")
        ->type_name("+HH:MM");
    cli.add_option_function<std::string>(
           "--time-zone",
           [&options](const std::string& text) {
               if (!IsTimeZoneName(text, ZoneInfoFolder())) {
                   throw CLI::ValidationError("--time-zone", "not a known time zone: " + text);
               }
               options.time_zone = text;
           },
           "Local time in this zone of the time-zone database, e.g. Europe/Berlin")
        ->type_name("ZONE");
}

}  // namespace kestrune
