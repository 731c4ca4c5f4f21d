#pragma once

#include <cmath>
#include <cstdint>

#include "platform/core/sequence.hpp"

namespace kestrune {

// The game's durations are written in seconds as floats (0.15 s, 0.1 s, 0.6 s), whose binary
// values lie a few nanoseconds above the decimal ones; counted to the nanosecond, a wait that
// should end on a frame boundary would end a frame late, and a spin's chain of waits would
// lose a frame at each link. Counted in whole microseconds they end where they are meant to.
inline std::int64_t GameTimeNanoseconds(float seconds) {
    if (!(seconds > 0)) return 0;  // NaN and negative durations are no wait
    const double micros = std::round(static_cast<double>(seconds) * 1e6);
    return micros > 9.0e12 ? static_cast<std::int64_t>(9.0e15)
                           : static_cast<std::int64_t>(micros) * 1000;
}

// Waits `seconds` of game time (0: to the next frame), as WaitSeconds does.
inline detail::SecondsAwaiter WaitGameSeconds(float seconds) {
    return WaitNanoseconds(GameTimeNanoseconds(seconds));
}

}  // namespace kestrune
