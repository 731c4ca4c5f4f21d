#pragma once

#include <array>
#include <cstdint>

namespace kestrune {

// The bet ladder: the stake per machine of one spin is BET[_bet_index]; a spin costs that times
// the number of machines of the theme.
inline constexpr std::array<int32_t, 11> BET = {50,   100,   250,   500,   1000,  2500,
                                                5000, 10000, 25000, 50000, 100000};

}  // namespace kestrune
