#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kestrune {

// A spin's return in bands of its stake, as a designer reads a machine's volatility: nothing,
// under 1x, 1-2x, 2-5x, 5-20x, 20-100x and 100x or more (each band holds its lower edge).
inline constexpr int32_t RETURN_BANDS = 7;

inline constexpr std::array<std::string_view, RETURN_BANDS> RETURN_BAND_NAMES = {
    "0", "under 1x", "1-2x", "2-5x", "5-20x", "20-100x", "100x+"};

// The lower edges of the bands from "1-2x" on, in stakes.
inline constexpr std::array<int64_t, RETURN_BANDS - 2> RETURN_BAND_EDGES = {1, 2, 5, 20, 100};

// The band of a spin that paid `win` for `stake` (both in credits, stake above 0).
constexpr int32_t ReturnBand(int64_t win, int64_t stake) {
    if (win <= 0) return 0;
    int32_t band = 1;
    for (int64_t edge : RETURN_BAND_EDGES) {
        if (win < edge * stake) break;
        ++band;
    }
    return band;
}

}  // namespace kestrune
