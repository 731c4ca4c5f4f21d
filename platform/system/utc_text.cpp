#include "platform/system/utc_text.hpp"

#include <cstdio>

namespace kestrune {

std::string FormatUtc(std::chrono::sys_seconds moment, UtcLayout layout) {
    using namespace std::chrono;
    const auto day = floor<days>(moment);
    const year_month_day date{day};
    const hh_mm_ss time{moment - day};
    const char* format = layout == UtcLayout::Readable ? "%04d-%02u-%02u %02d:%02d:%02d"
                                                       : "%04d%02u%02u-%02d%02d%02d";
    char text[32];
    std::snprintf(text, sizeof text, format, static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

}  // namespace kestrune
