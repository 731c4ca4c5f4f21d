/*
 * Decides when the hourly and daily bonuses are due, which streak day a collect pays and which
 * moment comes next, and keeps no state of its own. The caller passes in the moment and the
 * clock's reading and holds the result. The loading functions parse the stored text and then apply
 * the same reach bounds that a running game applies to the moments it holds.
 */
#include "session/bonuses/bonus_rules.hpp"

#include <algorithm>
#include <cstdio>

namespace kestrune {

using std::chrono::days;
using std::chrono::floor;
using std::chrono::seconds;

Moment WholeSeconds(UtcTime now) {
    return floor<seconds>(now);
}

int64_t Ticks(UtcTime now) {
    using HundredNanoseconds = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
    return floor<HundredNanoseconds>(now.time_since_epoch()).count();
}

Moment UtcDate(Moment moment) {
    return floor<days>(moment);
}

bool IsHourlyReady(Moment hourly, UtcTime now) {
    return hourly < now;
}

Moment NextHourly(Moment now) {
    return now + HOURLY_WAIT;
}

std::string HourlyCountdown(Moment hourly, UtcTime now) {
    // Floored to whole seconds, so 598.7 s left gives 598 and "09:58"; an overdue moment is held
    // at 0. Both parts stay below 60, so five characters and the terminator fit the buffer.
    const int64_t left = std::max<int64_t>(floor<seconds>(hourly - now).count(), 0);
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(left / 60 % 60),
                  static_cast<int>(left % 60));
    return text;
}

bool IsDailyDue(Moment daily, Moment now) {
    return daily <= now;
}

int32_t DailyStreak(Moment daily, int32_t stored_day, Moment now) {
    if (daily != UtcDate(now)) return 0;
    return std::clamp(stored_day, 0, DAILY_STREAK_CAP);
}

int32_t StoredDayAfter(int32_t streak) {
    // Clamped before one is added, so a huge streak cannot overflow: 0 gives 1, 3 gives 4, and 4
    // stays 4.
    return std::min(std::clamp(streak, 0, DAILY_STREAK_CAP) + 1, DAILY_STREAK_CAP);
}

Moment NextDaily(Moment now) {
    return UtcDate(now) + days{1};
}

Moment LoadedHourly(std::optional<std::string_view> stored, Moment now) {
    if (!stored || stored->empty()) return now + FIRST_HOURLY_WAIT;
    const std::optional<Moment> hourly = ParseMoment(*stored);
    if (!hourly) return NextHourly(now);
    return HourlyInReach(*hourly, now);
}

Moment LoadedDaily(std::optional<std::string_view> stored, Moment now) {
    if (!stored || stored->empty()) return UtcDate(now);
    const std::optional<Moment> daily = ParseMoment(*stored);
    if (!daily) return NextDaily(now);
    return DailyInReach(*daily, now);
}

Moment HourlyInReach(Moment hourly, Moment now) {
    return hourly > now + HOURLY_REACH ? NextHourly(now) : hourly;
}

Moment DailyInReach(Moment daily, Moment now) {
    const Moment date = UtcDate(daily);
    return date > now + DAILY_REACH ? NextDaily(now) : date;
}

}  // namespace kestrune
