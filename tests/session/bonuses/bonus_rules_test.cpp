#include "session/bonuses/bonus_rules.hpp"

#include <gtest/gtest.h>

namespace kestrune {
namespace {

using namespace std::chrono;

const Moment NOW = sys_days{2026y / December / 23} + 10h + 15min + 30s;
const Moment TODAY = sys_days{2026y / December / 23};
const Moment TOMORROW = TODAY + days{1};

TEST(HourlyRules, ReadyOnlyOnceItsMomentHasPassedAndCountsDownTheMinutesAndSecondsOfTheWait) {
    EXPECT_FALSE(IsHourlyReady(NOW, NOW));
    EXPECT_TRUE(IsHourlyReady(NOW, NOW + milliseconds{1}));
    struct Case {
        system_clock::duration left;
        const char* text;
    };
    const Case cases[] = {
        {minutes{10}, "10:00"},
        {minutes{10} - milliseconds{300}, "09:59"},  // whole seconds left, cut
        {hours{1} - milliseconds{1}, "59:59"},       // just collected
        {seconds{59}, "00:59"},
        {milliseconds{400}, "00:00"},
        {-minutes{5}, "00:00"},  // due: never a negative time
        // After a clock set back the wait is longer than an hour; its hours are not shown.
        {hours{2} + minutes{9} + seconds{55}, "09:55"},
        {hours{23} + minutes{59} + seconds{59}, "59:59"},
        {hours{1}, "00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HourlyCountdown(NOW, NOW - c.left), c.text) << c.text;
    }
}

TEST(DailyRules, TheStreakHoldsOnlyWhileEveryUtcDayIsCollected) {
    struct Case {
        Moment daily;  // when the bonus became due
        int32_t stored_day;
        int32_t streak;
    };
    const Case cases[] = {
        {TODAY, 0, 0},              // first collect
        {TODAY, 3, 3},              // collected yesterday: the streak goes on
        {TODAY, 4, 4},              // the fifth day in a row and after: x5
        {TODAY - days{1}, 3, 0},    // a day was missed
        {TODAY - days{400}, 4, 0},  // long gone
        {TODAY, 57, 4},             // a damaged streak never pays more than x5
        {TODAY, -3, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DailyStreak(c.daily, c.stored_day, NOW), c.streak) << c.stored_day;
    }
    EXPECT_EQ(StoredDayAfter(0), 1);
    EXPECT_EQ(StoredDayAfter(3), 4);
    EXPECT_EQ(StoredDayAfter(4), 4);
    EXPECT_EQ(NextDaily(NOW), TOMORROW);
    EXPECT_TRUE(IsDailyDue(TODAY, NOW));
    EXPECT_FALSE(IsDailyDue(TOMORROW, NOW));
    EXPECT_TRUE(IsDailyDue(TOMORROW, TOMORROW));  // from 00:00 on
}

// A clock set back makes the bonuses wait longer: their moments stand as stored. Whatever else
// the store holds, neither bonus is paid twice nor held back for good.
TEST(StoredMoments, StandAsStoredUnlessNoClockChangeExplainsThem) {
    struct Case {
        const char* stored;  // nullptr: never written
        Moment hourly;
        Moment daily;
    };
    const Case cases[] = {
        {nullptr, NOW + minutes{10}, TODAY},                // a new player
        {"2026-12-23 10:40:00", NOW + 24min + 30s, TODAY},  // waiting as stored
        {"2026-12-23 09:00:00", NOW - 1h - 15min - 30s, TODAY},
        {"2026-12-20 00:00:00", TODAY - days{3}, TODAY - days{3}},  // due since then
        {"not a date", NOW + 1h, TOMORROW},                         // as if just collected
        {"2026-13-45 99:00:00", NOW + 1h, TOMORROW},
        {"", NOW + minutes{10}, TODAY},  // an empty text is none
        // A clock set back: the hourly waits up to a day, the daily up to two days ahead.
        {"2026-12-23 13:00:00", NOW + 2h + 44min + 30s, TODAY},  // the daily drops the time
        {"2026-12-24 10:15:30", NOW + days{1}, TOMORROW},
        {"2026-12-24 10:15:31", NOW + 1h, TOMORROW},
        {"2026-12-25 00:00:00", NOW + 1h, TODAY + days{2}},
        // Further ahead, no clock change explains it: as if collected now.
        {"2026-12-26 00:00:00", NOW + 1h, TOMORROW},
        {"9999-12-31 23:59:59", NOW + 1h, TOMORROW},
    };
    for (const auto& c : cases) {
        const std::optional<std::string_view> stored =
            c.stored != nullptr ? std::optional<std::string_view>(c.stored) : std::nullopt;
        EXPECT_EQ(LoadedHourly(stored, NOW), c.hourly) << (c.stored ? c.stored : "none");
        EXPECT_EQ(LoadedDaily(stored, NOW), c.daily) << (c.stored ? c.stored : "none");
    }
}

TEST(Ticks, CountHundredNanosecondsSoWholeSecondsCanBeToldApart) {
    const system_clock::time_point t = NOW + milliseconds{250};
    EXPECT_EQ(Ticks(t) % 10'000'000, 2'500'000);
    EXPECT_EQ(Ticks(t) / 10'000'000, NOW.time_since_epoch().count());
    EXPECT_EQ(WholeSeconds(t), NOW);
}

}  // namespace
}  // namespace kestrune
