/*
 * Gives the UTC time and the local offset, from the system or from a clock set by hand. The
 * virtual clock does not store its present time: each reading adds up the start, the moved part
 * and the elapsed time, and Advance and Set change the moved part alone.
 */
#include "platform/system/wall_clock.hpp"

#include <ctime>

namespace kestrune {

std::chrono::seconds SystemLocalOffset(WallClock::TimePoint utc) {
    const std::time_t t = std::chrono::system_clock::to_time_t(utc);
    std::tm local{};
    // The offset is the one in force at `utc`, so summer and winter moments can differ. A failed
    // conversion counts as UTC.
    if (localtime_r(&t, &local) == nullptr) return std::chrono::seconds{0};
    return std::chrono::seconds{local.tm_gmtoff};
}

WallClock::TimePoint SystemWallClock::UtcNow() const {
    return std::chrono::system_clock::now();
}

std::chrono::seconds SystemWallClock::LocalOffset(TimePoint utc) const {
    return SystemLocalOffset(utc);
}

VirtualWallClock::VirtualWallClock(TimePoint start, std::optional<std::chrono::seconds> utc_offset,
                                   Elapsed elapsed)
    : _start(start), _utc_offset(utc_offset), _elapsed(std::move(elapsed)) {}

WallClock::TimePoint VirtualWallClock::UtcNow() const {
    const std::chrono::nanoseconds ran = _elapsed ? _elapsed() : std::chrono::nanoseconds{0};
    return _start + std::chrono::duration_cast<TimePoint::duration>(_moved + ran);
}

std::chrono::seconds VirtualWallClock::LocalOffset(TimePoint utc) const {
    return _utc_offset ? *_utc_offset : SystemLocalOffset(utc);
}

void VirtualWallClock::Advance(std::chrono::nanoseconds by) {
    _moved += by;
}

void VirtualWallClock::Set(TimePoint utc) {
    // With a start of 10:00, 5 minutes elapsed and nothing moved, Set to 09:00 adds -65 minutes;
    // time then runs on from 09:00.
    _moved += std::chrono::duration_cast<std::chrono::nanoseconds>(utc - UtcNow());
}

void VirtualWallClock::SetUtcOffset(std::optional<std::chrono::seconds> utc_offset) {
    _utc_offset = utc_offset;
}

}  // namespace kestrune
