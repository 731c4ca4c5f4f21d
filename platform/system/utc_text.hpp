#pragma once

#include <chrono>
#include <string>

namespace kestrune {

// How a UTC date and time to the second is written.
enum class UtcLayout {
    Readable,  // "2026-12-22 19:04:05", as stored values keep dates
    Compact,   // "20261222-190405", for file names
};

std::string FormatUtc(std::chrono::sys_seconds moment, UtcLayout layout);

}  // namespace kestrune
