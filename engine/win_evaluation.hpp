#pragma once

#include <array>
#include <cstdint>

#include "engine/machine_tables.hpp"
#include "engine/spin_inline.hpp"
#include "engine/spin_state.hpp"
#include "engine/types.hpp"

namespace kestrune {

// The win of one payline, before it is written into the spin state.
struct LineWin {
    Types kind = Types::none;
    int32_t index = -1;  // paytable entry, -1 for no win
    int32_t multiplier = 1;
    int64_t amount = 0;
    std::array<int32_t, 3> marks = {-1, -1, -1};
    float payout = 0;  // the factor paid for the entry: PAYOUT[index] or a payline's fixed pay
};

// The win of one payline of a machine whose window is filled. `bet` is one machine's share.
LineWin EvaluateLine(const MachineTables& tables, const SpinState& state, int32_t machine,
                     int32_t payline, int32_t bet);

// Evaluates every payline of one machine by its rule chain: writes win_type, win_position,
// win_line and win_machine of it and lowers win_type_name to the best kind seen since the spin
// began. The spin reads the same answers from the theme's line tables (GetWinByTable).
void GetWin(const MachineTables& tables, SpinState& state, int32_t machine, int32_t bet);

// PAYOUT factor x bet x multiplier in single precision, truncated toward zero.
KESTRUNE_SPIN_INLINE int64_t LineAmount(float payout, float bet, float multiplier) {
    const float amount = payout * bet * multiplier;
    // Only a designer's extreme multiplier gets near the top; keep the cast defined there.
    constexpr float LIMIT = 9.0e18f;
    if (!(amount < LIMIT)) return static_cast<int64_t>(LIMIT);
    return static_cast<int64_t>(amount);
}

KESTRUNE_SPIN_INLINE int64_t LineAmount(float payout, int32_t bet, int32_t multiplier) {
    return LineAmount(payout, static_cast<float>(bet), static_cast<float>(multiplier));
}

}  // namespace kestrune
