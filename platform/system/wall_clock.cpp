#include "platform/system/wall_clock.hpp"

#include <ctime>

namespace kestrune {

WallClock::TimePoint SystemWallClock::UtcNow() const {
    return std::chrono::system_clock::now();
}

std::chrono::seconds SystemWallClock::LocalOffset(TimePoint utc) const {
    const std::time_t t = std::chrono::system_clock::to_time_t(utc);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return std::chrono::seconds{0};
    return std::chrono::seconds{local.tm_gmtoff};
}

}  // namespace kestrune
