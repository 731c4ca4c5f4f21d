#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kestrune {

using Stops = std::array<int32_t, 3>;

// The key under which a machine's last stops are kept: "Reel" + theme number + "_" + (m + 1).
std::string StoredStopsKey(int32_t theme_number, int32_t machine);

// "a|b|c": the stops of reels 0, 1, 2 in decimal.
std::string StoredStopsText(const Stops& stops);

// Three decimal integers joined by `separator` ("|" as stored; the simulator's command line
// takes ","), each inside its strip (0 <= s < length); anything else is nothing. Texts longer
// than a few dozen characters are refused outright.
std::optional<Stops> ParseStoredStops(std::string_view text,
                                      std::span<const int32_t, 3> strip_lengths,
                                      char separator = '|');

// Part m of a default-stops text ("2|10|6?10|8|4"), the last part when there are fewer.
std::string_view DefaultStopsPart(std::string_view defaults, int32_t machine);

}  // namespace kestrune
