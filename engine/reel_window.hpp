#pragma once

#include <cstdint>

#include "engine/machine_tables.hpp"
#include "engine/spin_state.hpp"

namespace kestrune {

// Fills the window of one reel (rows 0, 1, 2 around its stop reel_index[machine][reel]) and its
// nudge: +1 when the bottom code asks to slide up, else -1 when the top code asks to slide down.
void GetItem(const MachineTables& tables, SpinState& state, int32_t machine, int32_t reel);

// The code that stands in `row` of a reel once its nudge is played.
int32_t CodeAfterNudge(const SpinState& state, int32_t machine, int32_t reel, int32_t row);

}  // namespace kestrune
