#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "session/state/stored_value.hpp"

namespace kestrune {

// The rules of the hourly and the daily bonus on their own: when each is due, the streak of
// consecutive UTC days, the countdown text, and the stored moments made safe to use. All times
// are UTC; `now` to the second unless a finer one is asked for.

using UtcTime = std::chrono::system_clock::time_point;

inline constexpr std::chrono::minutes FIRST_HOURLY_WAIT{10};  // a new player's first hourly
inline constexpr std::chrono::hours HOURLY_WAIT{1};           // after each hourly collect
inline constexpr int32_t DAILY_STREAK_CAP = 4;                // x5 from the fifth day in a row
// How far ahead a bonus moment can lie when the device's clock was set back: further than this,
// no clock change explains it and the store was edited or damaged.
inline constexpr std::chrono::days HOURLY_REACH{1};
inline constexpr std::chrono::days DAILY_REACH{2};

// The wall clock to the whole second (what is stored and compared) and in 100 ns units (how
// the hourly refresh tells one second from the next).
Moment WholeSeconds(UtcTime now);
int64_t Ticks(UtcTime now);

// The UTC date of a moment, at 00:00.
Moment UtcDate(Moment moment);

// The hourly bonus can be collected once its moment has passed.
bool IsHourlyReady(Moment hourly, UtcTime now);
Moment NextHourly(Moment now);
// The minutes and seconds of the time left, "09:58"; hours are not shown, so after a clock set
// back 2:09:58 left reads "09:58". "00:00" once due.
std::string HourlyCountdown(Moment hourly, UtcTime now);

// The daily bonus can be collected from 00:00 of its date on.
bool IsDailyDue(Moment daily, Moment now);
// The streak day a collect at `now` pays: the stored one while the last collect was yesterday
// (the bonus then became due today), else 0, as one UTC day or more was missed. A stored value
// outside 0 to DAILY_STREAK_CAP is brought into it.
int32_t DailyStreak(Moment daily, int32_t stored_day, Moment now);
// What "Day" holds after a collect on streak day `streak`.
int32_t StoredDayAfter(int32_t streak);
// The daily bonus after a collect at `now`: tomorrow's UTC date.
Moment NextDaily(Moment now);

// The stored moments as the game starts with them. `stored` is the stored text, nothing when
// the key was never written. A device clock set back makes a bonus wait longer: its moment
// stands as stored. A text that cannot be read back, or a moment further ahead than a clock
// change explains (an edited or damaged store), would either pay a bonus twice or hold it back
// for good; these give the moment of a collect made now instead:
// - hourly: never written, now + 10 minutes (the first start); unreadable, or more than
//   HOURLY_REACH ahead, now + 1 hour (as if just collected).
// - daily: never written, today (due at once, the first start); unreadable, or more than
//   DAILY_REACH ahead, tomorrow (as if collected today); a time of day is dropped.
Moment LoadedHourly(std::optional<std::string_view> stored, Moment now);
Moment LoadedDaily(std::optional<std::string_view> stored, Moment now);
// The same bounds for moments already held, when the clock has moved back meanwhile, so that a
// moment the next start would take as damaged is not kept until then.
Moment HourlyInReach(Moment hourly, Moment now);
Moment DailyInReach(Moment daily, Moment now);

}  // namespace kestrune
