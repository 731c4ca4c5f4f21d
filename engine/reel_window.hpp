#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/machine_tables.hpp"
#include "engine/spin_inline.hpp"
#include "engine/spin_state.hpp"
#include "engine/symbol_code.hpp"

namespace kestrune {

// Fills the window of one reel (rows 0, 1, 2 around its stop reel_index[machine][reel]) and its
// nudge: +1 when the bottom code asks to slide up, else -1 when the top code asks to slide down.
KESTRUNE_SPIN_INLINE void GetItem(const MachineTables& tables, SpinState& state, int32_t machine,
                                  int32_t reel) {
    const auto m = static_cast<size_t>(machine);
    const auto r = static_cast<size_t>(reel);
    const std::vector<int32_t>& strip = tables.REEL[r];
    const auto n = static_cast<int32_t>(strip.size());
    const int32_t s = state.reel_index[m][r];
    auto& window = state.reel_item[m][r];
    window[0] = strip[static_cast<size_t>(s == 0 ? n - 1 : s - 1)];
    window[1] = strip[static_cast<size_t>(s)];
    window[2] = strip[static_cast<size_t>(s + 1 == n ? 0 : s + 1)];

    const int32_t bottom = NudgeOf(window[0]);
    const int32_t top = NudgeOf(window[2]);
    int32_t adjust = 0;
    if (bottom == 2 || bottom == 3) {
        adjust = 1;
    } else if (top == 1 || top == 3) {
        adjust = -1;
    }
    state.reel_adjust[m][r] = adjust;
}

// The code that stands in `row` of a reel once its nudge is played.
KESTRUNE_SPIN_INLINE int32_t CodeAfterNudge(const SpinState& state, int32_t machine, int32_t reel,
                                            int32_t row) {
    const auto m = static_cast<size_t>(machine);
    const auto r = static_cast<size_t>(reel);
    // Nudging reels only play the centre line, so the shifted row stays inside the window.
    const int32_t shifted = std::clamp(row - state.reel_adjust[m][r], 0, 2);
    return state.reel_item[m][r][static_cast<size_t>(shifted)];
}

}  // namespace kestrune
