#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/notifications/notification_service.hpp"
#include "platform/system/wall_clock.hpp"

namespace kestrune {

using LocalDay = std::chrono::local_days;

// A holiday greeting fires at a whole hour drawn from 12 to 20, local time.
inline constexpr int32_t HOLIDAY_FIRST_HOUR = 12;
inline constexpr int32_t HOLIDAY_HOUR_END = 21;  // excluded

// Local now plus `delay_seconds`, to the second; never earlier. A fraction of a second of now
// counts as a whole one, so a bonus moment reached by whole seconds cut from a fractional now
// is met exactly, not a second early.
LocalMoment RelativeFireTime(WallClock::LocalTime local_now, int64_t delay_seconds);

// `date` at `hour` o'clock, local time. A date "xxxx-MM-DD" is this year's, or next year's once
// its day has passed (on the day itself it stays today, even when the hour has gone by); a fixed
// date "YYYY-MM-DD" whose moment has passed gives nothing, and so does a text that is neither.
// `shown_day` is the day a greeting of this id was last handed to the desktop, when it was: a
// greeting comes once on its day, so on that day a yearly date is next year's and a fixed one
// gives nothing.
std::optional<LocalMoment> DatedFireTime(std::string_view date, WallClock::LocalTime local_now,
                                         int32_t hour,
                                         std::optional<LocalDay> shown_day = std::nullopt);

// Every send starts by withdrawing the id when it was delivered; the status read then decides
// whether it is replaced (still scheduled) or scheduled anew.
NotificationStatus WithdrawIfDelivered(NotificationService& service, int32_t id);
// The day an id was handed to the desktop, read before it is withdrawn; nothing unless it was.
std::optional<LocalDay> DeliveredDay(const NotificationService& service, int32_t id);
void Post(NotificationService& service, int32_t id, NotificationStatus before,
          const Notification& notification);

// A reminder on the game's channel with the game's icons.
Notification MakeReminder(std::string_view title, std::string_view body, LocalMoment fire_time);

}  // namespace kestrune
