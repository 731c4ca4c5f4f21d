#pragma once

#include <cstdint>

namespace kestrune {

// Turns frame times into whole fixed steps of 0.005 s (200 per second); what is left over
// waits for the next frame.
class FixedStep {
  public:
    static constexpr std::int64_t STEP_NS = 5'000'000;
    static constexpr float STEP_SECONDS = 0.005f;

    // Adds one frame's time and returns how many fixed steps to run now.
    int Advance(std::int64_t frame_ns) {
        if (frame_ns > 0) _accumulated_ns += frame_ns;
        const std::int64_t steps = _accumulated_ns / STEP_NS;
        _accumulated_ns -= steps * STEP_NS;
        return static_cast<int>(steps);
    }
    std::int64_t AccumulatedNs() const { return _accumulated_ns; }

  private:
    std::int64_t _accumulated_ns = 0;
};

}  // namespace kestrune
