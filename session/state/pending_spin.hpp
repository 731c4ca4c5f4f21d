#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/stored_stops.hpp"

namespace kestrune {

// A spin whose stake is taken and whose result is not yet paid: what paying it writes. It is
// saved with the stake, so a game killed in the middle of a spin pays it at the next start and
// the stored credits and counters are always those before a spin or after it.
struct PendingSpin {
    int64_t win = 0;          // the spin's whole win, drawn when it was accepted
    int32_t theme = 0;        // the machine's theme number, 1 to 14
    int32_t bet_index = 0;    // the bet it was played at
    std::vector<Stops> rest;  // each machine's final stops, after the nudges

    friend bool operator==(const PendingSpin&, const PendingSpin&) = default;
};

// "win;theme;bet;a|b|c;..." (one stops part a machine).
std::string FormatPendingSpin(const PendingSpin& spin);

// The stored text read back; nothing for the empty text or anything that is not one such spin
// (a negative win, a theme outside 1 to 14, no machine or more than four, stops that are not
// three small whole numbers).
std::optional<PendingSpin> ParsePendingSpin(std::string_view text);

}  // namespace kestrune
