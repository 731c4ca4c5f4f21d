#pragma once

#include <cstdint>

namespace kestrune {

// What the outcome drawing reads from the player's side of a spin.
struct SpinInputs {
    int64_t credit = 0;            // credits after the stake was taken
    int32_t bet = 0;               // one machine's stake, BET[_bet_index]
    int32_t spin_count = 0;        // spins completed before this one, all machines
    int32_t theme_spin_count = 0;  // spins completed on bigbonus (its first spin is staged)
};

// The luck percentage of a spin and whether the spin is part of a lucky streak.
struct Luck {
    int32_t lb = 0;
    bool in_streak = false;
};

}  // namespace kestrune
