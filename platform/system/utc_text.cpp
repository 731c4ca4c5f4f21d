/*
 * Converts between date texts and seconds since 1970-01-01, leaving the calendar arithmetic to
 * std::chrono. One formatter and one parser work on a bare count of seconds and know no time zone;
 * the public functions wrap that count as UTC or local time, so the type alone tells the two
 * apart. Parsing accepts the readable layout, not the compact one.
 */
#include "platform/system/utc_text.hpp"

#include <cstdio>

namespace kestrune {

namespace {

// Days and seconds from 1970-01-01 00:00:00 on the same calendar, UTC or local alike.
std::string FormatCalendar(std::chrono::seconds since_epoch, const char* format) {
    using namespace std::chrono;
    const sys_seconds moment{since_epoch};
    // floor rounds down where a cast would round towards zero, so moments before 1970 work: -1
    // second gives the day 1969-12-31 and a remainder of 86399 seconds, 23:59:59.
    const auto day = floor<days>(moment);
    const year_month_day date{day};
    const hh_mm_ss time{moment - day};
    char text[32];
    // `format` has to take six values in this order, with month and day unsigned. A four-digit
    // year needs at most 19 characters and the terminator.
    std::snprintf(text, sizeof text, format, static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

// `count` digits of `text` from `at`, as a number from `low` to `high`.
std::optional<int> Digits(std::string_view text, size_t at, size_t count, int low, int high) {
    if (at + count > text.size()) return std::nullopt;
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        // Testing each character refuses signs and blanks, which library number readers may
        // accept.
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    if (value < low || value > high) return std::nullopt;
    return value;
}

std::optional<std::chrono::seconds> ParseCalendar(std::string_view text) {
    using namespace std::chrono;
    // The length is tested first, so the indexes after it, here and in the calls below, lie inside
    // the text.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    const auto y = Digits(text, 0, 4, 1970, 9999);
    const auto m = Digits(text, 5, 2, 1, 12);
    const auto d = Digits(text, 8, 2, 1, 31);
    const auto hh = Digits(text, 11, 2, 0, 23);
    const auto mm = Digits(text, 14, 2, 0, 59);
    const auto ss = Digits(text, 17, 2, 0, 59);
    if (!y || !m || !d || !hh || !mm || !ss) return std::nullopt;
    const year_month_day date{year{*y}, month{static_cast<unsigned>(*m)},
                              day{static_cast<unsigned>(*d)}};
    // Digits lets days up to 31 through for every month; ok() refuses those the month lacks.
    // 2026-02-30 fails, 2028-02-29 passes because 2028 is a leap year.
    if (!date.ok()) return std::nullopt;
    // 1970-01-02 00:01:00 gives 86400 + 60 = 86460 seconds.
    return sys_days{date}.time_since_epoch() + hours{*hh} + minutes{*mm} + seconds{*ss};
}

}  // namespace

std::string FormatUtc(std::chrono::sys_seconds moment, UtcLayout layout) {
    return FormatCalendar(moment.time_since_epoch(), layout == UtcLayout::Readable
                                                         ? "%04d-%02u-%02u %02d:%02d:%02d"
                                                         : "%04d%02u%02u-%02d%02d%02d");
}

std::string FormatLocal(std::chrono::local_seconds moment) {
    return FormatCalendar(moment.time_since_epoch(), "%04d-%02u-%02u %02d:%02d:%02d");
}

std::optional<std::chrono::sys_seconds> ParseUtc(std::string_view text) {
    const auto since_epoch = ParseCalendar(text);
    if (!since_epoch) return std::nullopt;
    return std::chrono::sys_seconds{*since_epoch};
}

std::optional<std::chrono::local_seconds> ParseLocal(std::string_view text) {
    const auto since_epoch = ParseCalendar(text);
    if (!since_epoch) return std::nullopt;
    return std::chrono::local_seconds{*since_epoch};
}

}  // namespace kestrune
