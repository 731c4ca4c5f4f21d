#pragma once

#include <cstdint>

namespace kestrune {

// Game time is counted in integer nanoseconds: 0.005 s and 1/60 s are not exact in binary,
// and an integer count keeps every run of the same script identical.
inline constexpr std::int64_t NS_PER_SECOND = 1'000'000'000;

// Tells the loop how long each frame took.
class Clock {
  public:
    virtual ~Clock() = default;
    // The length of the frame that is about to run: the time since the previous call.
    virtual std::int64_t NextFrameNs() = 0;
};

// Advances exactly 1/60 s per frame: 16,666,667 or 16,666,666 ns, so that every three frames
// make exactly 50 ms and frame n always ends at n / 60 s.
class VirtualClock final : public Clock {
  public:
    static constexpr std::int64_t FRAMES_PER_SECOND = 60;

    std::int64_t NextFrameNs() override {
        const std::int64_t before = _frames * NS_PER_SECOND / FRAMES_PER_SECOND;
        ++_frames;
        return _frames * NS_PER_SECOND / FRAMES_PER_SECOND - before;
    }
    std::int64_t Frames() const { return _frames; }
    std::int64_t ElapsedNs() const { return _frames * NS_PER_SECOND / FRAMES_PER_SECOND; }

  private:
    std::int64_t _frames = 0;
};

}  // namespace kestrune
