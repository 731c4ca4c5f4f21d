#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/theme.hpp"

namespace kestrune {

// One machine's constant tables: what SetTheme copies in when the theme is opened.
struct ThemeTable {
    std::array<std::span<const int32_t>, 3> strips;  // reel 0 first, index 0 first
    std::span<const float> payout;                   // factors per bet, by rule index
    int32_t paylines = 1;
    int32_t multiple = 3;
    int32_t machines = 1;
    int32_t lucky_base = 0;
    int32_t lucky_bonus = 0;
    std::string_view default_stops;  // "a|b|c", machines separated by "?"
};

// The tables of a theme; the theme must be one of the fourteen.
const ThemeTable& ThemeTableOf(Theme theme);

// The bonus wheel's multipliers, in wheel order.
inline constexpr std::array<int32_t, 7> BONUS_WHEEL = {4, 8, 3, 6, 2, 10, 5};

// Rows of each payline on reels 0, 1, 2 (0 bottom, 1 centre, 2 top); a theme plays the first
// PAYLINES of them.
inline constexpr std::array<std::array<int32_t, 3>, 9> PAYLINE_ROWS = {{
    {1, 1, 1},
    {2, 2, 2},
    {0, 0, 0},
    {2, 1, 0},
    {0, 1, 2},
    {1, 2, 1},
    {1, 0, 1},
    {0, 1, 0},
    {2, 1, 2},
}};

}  // namespace kestrune
