#pragma once

#include <algorithm>
#include <cmath>

namespace kestrune {

// One rise and fall every 2 units of x: 0 at x = 0, 1 at x = 1, 0 again at x = 2.
// With x = t / (period / 2) it makes one pulse per period.
inline float TriangleWave(float x) {
    const float phase = std::clamp(x - 2.0f * std::floor(x / 2.0f), 0.0f, 2.0f);
    return 1.0f - std::fabs(phase - 1.0f);
}

}  // namespace kestrune
