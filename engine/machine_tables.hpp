#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/line_table.hpp"
#include "engine/theme.hpp"
#include "engine/theme_table.hpp"

namespace kestrune {

// Largest machine any theme has: four reel sets, nine paylines, three reels.
inline constexpr int32_t MAX_MACHINES = 4;
inline constexpr int32_t MAX_PAYLINES = 9;
inline constexpr int32_t REELS = 3;

// The tables of the theme now loaded, as the controller holds them. Loaded by LoadTheme; only
// MULTIPLE changes during play (the bonus wheel's value on bigbonus).
struct MachineTables {
    std::array<std::vector<int32_t>, REELS> REEL;
    std::vector<float> PAYOUT;
    std::vector<int32_t> BONUS;
    std::array<std::array<int32_t, REELS>, MAX_PAYLINES> paylines = PAYLINE_ROWS;
    int32_t PAYLINES = 1;
    int32_t MULTIPLE = 3;
    int32_t MACHINE = 1;
    int32_t REEL_SIZE = REELS;
    int32_t LUCKY_BASE = 0;
    int32_t LUCKY_BONUS = 0;
    int32_t _payline = 1;
    Theme _theme = static_cast<Theme>(0);  // 0 until a theme is opened
    // The theme's wins as tables, built by LoadTheme from the tables above (a spin reads them
    // instead of running the rule chains).
    LineTables line_tables;
};

}  // namespace kestrune
