#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/notifications/notification_service.hpp"
#include "platform/system/wall_clock.hpp"

namespace kestrune {

// The game's reminders: when the hourly and the daily bonus are ready, come-back reminders from
// three days to three months after the player left, and holiday greetings. The whole set is
// sent again at every start and every time the game goes to the background, under fixed ids,
// so each reminder counts from the last time the player left.

inline constexpr std::string_view NOTIFICATION_CHANNEL = "default_channel";
inline constexpr std::string_view NOTIFICATION_SMALL_ICON = "icon_0";
inline constexpr std::string_view NOTIFICATION_LARGE_ICON = "icon_1";

// The one channel every reminder goes to.
NotificationChannel ReminderChannel();

// One reminder and its rule: a number of seconds from now, or a date "YYYY-MM-DD" whose year
// may be "xxxx" (every year).
struct Reminder {
    int32_t id = 0;
    std::optional<int64_t> delay_seconds;
    std::string date;
    std::string title;
    std::string body;

    friend bool operator==(const Reminder&, const Reminder&) = default;
};

// Whole seconds from `utc_now` to `moment`, cut toward zero.
int64_t WholeSecondsUntil(std::chrono::sys_seconds moment, WallClock::TimePoint utc_now);

// The whole set in the order it is sent. Ids 1 (the hourly bonus) and 2 (the daily bonus) are in
// it only while their moment lies ahead of `utc_now`; a bonus that is already due leaves its
// reminder as it is.
std::vector<Reminder> ReminderSet(std::chrono::sys_seconds hourly, std::chrono::sys_seconds daily,
                                  WallClock::TimePoint utc_now);

// Every id the set can hold, ids 1 and 2 included: what is withdrawn when the player turns
// reminders off.
std::vector<int32_t> ReminderIds();

}  // namespace kestrune
