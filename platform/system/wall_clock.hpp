#pragma once

#include <chrono>

namespace kestrune {

// The date and time of the outside world, as opposed to game time: bonus moments are kept in
// UTC, notification fire times in local time. One clock serves the whole game so that tests can
// set the date, the time zone and the passing of days.
class WallClock {
  public:
    using TimePoint = std::chrono::system_clock::time_point;

    virtual ~WallClock() = default;
    virtual TimePoint UtcNow() const = 0;
    // Local time minus UTC at the moment `utc` (daylight saving included).
    virtual std::chrono::seconds LocalOffset(TimePoint utc) const = 0;
};

// The system's clock and time zone.
class SystemWallClock final : public WallClock {
  public:
    TimePoint UtcNow() const override;
    std::chrono::seconds LocalOffset(TimePoint utc) const override;
};

}  // namespace kestrune
