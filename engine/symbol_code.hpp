#pragma once

#include <cstdint>

namespace kestrune {

// Symbol codes on the strips: 0 a blank, 1 to 9 plain symbols; a code above 10 is a symbol (its
// tens digit) whose units digit says when the reel is nudged onto it.

// The symbol a code stands for: 41 counts as 40.
constexpr int32_t SymbolOf(int32_t code) {
    return code > 10 ? code - code % 10 : code;
}

// The nudge flag of a code: 0 never, 1 from the top row, 2 from the bottom row, 3 either.
constexpr int32_t NudgeOf(int32_t code) {
    return code > 10 ? code % 10 : 0;
}

}  // namespace kestrune
