#pragma once

#include <cstdint>

#include "platform/core/clock.hpp"

namespace kestrune {

// Wall time from SDL's performance counter. One frame counts at most MAX_FRAME_NS, so a stall
// (a debugger, a dragged window) does not make the fixed steps spiral.
class RealClock final : public Clock {
  public:
    static constexpr std::int64_t MAX_FRAME_NS = 250'000'000;

    RealClock();
    std::int64_t NextFrameNs() override;

  private:
    std::uint64_t _frequency;
    std::uint64_t _last;
};

}  // namespace kestrune
