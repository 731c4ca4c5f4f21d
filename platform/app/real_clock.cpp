#include "platform/app/real_clock.hpp"

#include <SDL.h>

namespace kestrune {

RealClock::RealClock()
    : _frequency(SDL_GetPerformanceFrequency()), _last(SDL_GetPerformanceCounter()) {}

std::int64_t RealClock::NextFrameNs() {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const std::uint64_t ticks = now - _last;
    _last = now;
    if (_frequency == 0) return 0;
    // Whole seconds and the rest apart, so the product cannot overflow.
    const std::uint64_t ns =
        ticks / _frequency * NS_PER_SECOND + ticks % _frequency * NS_PER_SECOND / _frequency;
    return ns > MAX_FRAME_NS ? MAX_FRAME_NS : static_cast<std::int64_t>(ns);
}

}  // namespace kestrune
