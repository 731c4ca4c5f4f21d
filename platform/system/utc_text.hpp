#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace kestrune {

// How a UTC date and time to the second is written.
enum class UtcLayout {
    Readable,  // "2026-12-22 19:04:05", as stored values keep dates
    Compact,   // "20261222-190405", for file names
};

std::string FormatUtc(std::chrono::sys_seconds moment, UtcLayout layout);
// A local date and time in the readable layout, with no zone mark.
std::string FormatLocal(std::chrono::local_seconds moment);

// The readable layout read back: the whole text must be "YYYY-MM-DD HH:MM:SS" with a real date
// of the years 1970 to 9999 and a time of day from 00:00:00 to 23:59:59.
std::optional<std::chrono::sys_seconds> ParseUtc(std::string_view text);
std::optional<std::chrono::local_seconds> ParseLocal(std::string_view text);

}  // namespace kestrune
