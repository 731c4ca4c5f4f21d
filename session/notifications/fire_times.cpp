/*
 * Turns a reminder's rule, a delay or a date text, into a local moment in whole seconds, and hands
 * the finished notification to the service. A dated send reads the shown day, withdraws a
 * delivered id, works out the moment and then posts, passing on the status read at the withdrawal.
 * No state is kept here between calls: what was shown or still waits is asked of the service.
 */
#include "session/notifications/fire_times.hpp"

#include <algorithm>
#include <string>

#include "session/notifications/reminder_set.hpp"

namespace kestrune {

namespace {

using namespace std::chrono;

// Far enough for any reminder, near enough that no date arithmetic overflows.
constexpr int64_t MAX_DELAY_SECONDS = int64_t{100} * 366 * 86400;

// A sign or a space is refused like any other non-digit, and an empty text gives 0. The sum has no
// overflow check, so texts must stay short: the caller passes two or four characters.
std::optional<unsigned> Digits(std::string_view text) {
    unsigned value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value;
}

// The same month and day in another year; 29 February becomes the 28th in a common year.
year_month_day InYear(year_month_day date, year y) {
    const year_month_day moved{y, date.month(), date.day()};
    if (moved.ok()) return moved;
    return year_month_day{year_month_day_last{y, month_day_last{date.month()}}};
}

}  // namespace

LocalMoment RelativeFireTime(WallClock::LocalTime local_now, int64_t delay_seconds) {
    const int64_t delay = std::clamp(delay_seconds, -MAX_DELAY_SECONDS, MAX_DELAY_SECONDS);
    // With now at 10:00:00.4 and a delay of 60, the result is 10:00:01 plus 60 s, 10:01:01.
    return ceil<seconds>(local_now) + seconds{delay};
}

std::optional<LocalMoment> DatedFireTime(std::string_view date, WallClock::LocalTime local_now,
                                         int32_t hour, std::optional<LocalDay> shown_day) {
    // The length is tested first, so the fixed positions read here and below exist.
    if (date.size() != 10 || date[4] != '-' || date[7] != '-' || hour < 0 || hour > 23) {
        return std::nullopt;
    }
    const local_days today_day = floor<days>(local_now);
    const year_month_day today{today_day};
    const bool is_yearly = date.substr(0, 4) == "xxxx";
    const auto y =
        is_yearly ? std::optional<unsigned>(static_cast<unsigned>(static_cast<int>(today.year())))
                  : Digits(date.substr(0, 4));
    const auto m = Digits(date.substr(5, 2));
    const auto d = Digits(date.substr(8, 2));
    if (!y || !m || !d) return std::nullopt;
    year_month_day day{year{static_cast<int>(*y)}, month{*m}, std::chrono::day{*d}};
    // A year_month_day can hold an impossible date such as 2024-02-30, so it is checked before it
    // becomes a day count.
    if (!day.ok()) return std::nullopt;
    if (is_yearly) {
        // Once its day of this year has passed, a yearly date is next year's.
        // So is this year's once its greeting was shown.
        if (month_day{day.month(), day.day()} < month_day{today.month(), today.day()} ||
            local_days{day} == shown_day) {
            // On 2024-12-25, "xxxx-12-24" moves to 2025-12-24. An empty shown_day equals no day,
            // so it never causes the move.
            day = InYear(day, day.year() + years{1});
        }
        return local_days{day} + hours{hour};
    }
    const LocalMoment fire = local_days{day} + hours{hour};
    if (fire < local_now || local_days{day} == shown_day) return std::nullopt;
    return fire;
}

NotificationStatus WithdrawIfDelivered(NotificationService& service, int32_t id) {
    const NotificationStatus status = service.Status(id);
    // The returned status is the one from before this cancel, so a withdrawn id still reads as
    // Delivered.
    if (status == NotificationStatus::Delivered) service.Cancel(id);
    return status;
}

std::optional<LocalDay> DeliveredDay(const NotificationService& service, int32_t id) {
    const auto fire = service.ShownTime(id);
    if (!fire) return std::nullopt;
    return floor<days>(*fire);
}

void Post(NotificationService& service, int32_t id, NotificationStatus before,
          const Notification& notification) {
    // Any status but Scheduled, the Delivered of a just withdrawn id included, is scheduled anew.
    if (before == NotificationStatus::Scheduled) {
        service.Replace(id, notification, NOTIFICATION_CHANNEL);
    } else {
        service.Schedule(id, notification, NOTIFICATION_CHANNEL);
    }
}

Notification MakeReminder(std::string_view title, std::string_view body, LocalMoment fire_time) {
    return {.title = std::string(title),
            .body = std::string(body),
            .small_icon = std::string(NOTIFICATION_SMALL_ICON),
            .large_icon = std::string(NOTIFICATION_LARGE_ICON),
            .fire_time = fire_time};
}

}  // namespace kestrune
