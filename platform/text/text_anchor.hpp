#pragma once

#include <cstdint>

namespace kestrune {

// The nine places text can take in its box, row by row from the upper left. A value outside
// these (read from outside input) counts as MiddleCenter.
enum class TextAnchor : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

}  // namespace kestrune
