#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// The text forms of stored values. Every parser returns nothing for a text it cannot read
// back exactly; the caller then uses the key's default.

using Moment = std::chrono::sys_seconds;  // a UTC date and time to the second

// Booleans: written "True" / "False"; read case-insensitively, surrounding blanks ignored.
std::string FormatBool(bool value);
std::optional<bool> ParseBool(std::string_view text);

// Date-times: "2026-12-22 19:04:05", UTC, no zone mark.
std::string FormatMoment(Moment moment);
std::optional<Moment> ParseMoment(std::string_view text);

// Lists: pieces joined by "|". Splitting "" gives one empty piece.
std::vector<std::string> SplitBars(std::string_view text);
std::string JoinBars(std::span<const std::string> pieces);

// Decimal integers: the whole text must be the number (an optional leading '-').
std::optional<int32_t> ParseInt32(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);

}  // namespace kestrune
