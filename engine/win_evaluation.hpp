#pragma once

#include <array>
#include <cstdint>

#include "engine/machine_tables.hpp"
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
};

// The win of one payline of a machine whose window is filled. `bet` is one machine's share.
LineWin EvaluateLine(const MachineTables& tables, const SpinState& state, int32_t machine,
                     int32_t payline, int32_t bet);

// Evaluates every payline of one machine: writes win_type, win_position and win_machine of it
// and lowers win_type_name to the best kind seen since the spin began.
void GetWin(const MachineTables& tables, SpinState& state, int32_t machine, int32_t bet);

// PAYOUT factor x bet x multiplier in single precision, truncated toward zero.
int64_t LineAmount(float payout, int32_t bet, int32_t multiplier);

}  // namespace kestrune
