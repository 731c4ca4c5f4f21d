#pragma once

#include <cstdint>
#include <string>

namespace kestrune {

// "{0:#,###0}": the integer with commas between groups of three digits, "0" for zero.
std::string FormatNumber(std::int64_t value);

// How far a counting credit display moves in one of its ticks when `diff` is still to go.
// No step exceeds the remaining difference, so a count ends exactly on its target.
std::int64_t CountStep(std::int64_t diff);

}  // namespace kestrune
