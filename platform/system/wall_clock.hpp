#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace kestrune {

// The date and time of the outside world, as opposed to game time: bonus moments are kept in
// UTC, notification fire times in local time. One clock serves the whole game so that tests can
// set the date, the time zone and the passing of days.
class WallClock {
  public:
    using TimePoint = std::chrono::system_clock::time_point;
    using LocalTime = std::chrono::local_time<std::chrono::system_clock::duration>;

    virtual ~WallClock() = default;
    virtual TimePoint UtcNow() const = 0;
    // Local time minus UTC at the moment `utc` (daylight saving included).
    virtual std::chrono::seconds LocalOffset(TimePoint utc) const = 0;

    // The local date and time now, from one reading of the clock.
    LocalTime LocalNow() const { return ToLocal(UtcNow()); }
    LocalTime ToLocal(TimePoint utc) const {
        return LocalTime{utc.time_since_epoch() + LocalOffset(utc)};
    }
};

// Local time minus UTC at `utc` in the process's time zone (TZ, else the system's setting).
std::chrono::seconds SystemLocalOffset(WallClock::TimePoint utc);

// The system's clock and time zone.
class SystemWallClock final : public WallClock {
  public:
    TimePoint UtcNow() const override;
    std::chrono::seconds LocalOffset(TimePoint utc) const override;
};

// A clock set by hand: it starts at a chosen UTC moment and then runs on with a source of
// elapsed time (the game time of a headless run, real time in a window, or none at all: a test's
// clock stands still until it is moved). Its time zone is a fixed offset from UTC, or the
// system's own when no offset is given. Advance makes time pass at once (days between two
// frames); Set puts the clock on another moment, backwards included.
class VirtualWallClock final : public WallClock {
  public:
    using Elapsed = std::function<std::chrono::nanoseconds()>;

    explicit VirtualWallClock(
        TimePoint start, std::optional<std::chrono::seconds> utc_offset = std::chrono::seconds{0},
        Elapsed elapsed = {});

    TimePoint UtcNow() const override;
    std::chrono::seconds LocalOffset(TimePoint utc) const override;

    void Advance(std::chrono::nanoseconds by);
    void Set(TimePoint utc);
    // Nothing: the system's time zone.
    void SetUtcOffset(std::optional<std::chrono::seconds> utc_offset);

  private:
    TimePoint _start;
    std::chrono::nanoseconds _moved{0};
    std::optional<std::chrono::seconds> _utc_offset;
    Elapsed _elapsed;
};

}  // namespace kestrune
