#include <gtest/gtest.h>

#include "platform/system/utc_text.hpp"
#include "session/notifications/fire_times.hpp"
#include "session/notifications/reminder_set.hpp"

namespace kestrune {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// A malformed text makes value() throw, so a typing error in a case fails the test instead of
// giving a wrong time.
WallClock::LocalTime LocalAt(const char* text) {
    return WallClock::LocalTime{ParseLocal(text).value().time_since_epoch()};
}

// An empty result becomes a word, so one table can hold fire times and refusals alike.
std::string Text(std::optional<LocalMoment> moment) {
    return moment ? FormatLocal(*moment) : "nothing";
}

TEST(ReminderFireTimes, DatedRemindersFollowTheYearAndSkipWhatHasPassed) {
    struct Case {
        const char* now;
        const char* date;
        int32_t hour;
        const char* fires;
        const char* shown = nullptr;  // the day its greeting was last handed to the desktop
    };
    for (const Case& c : {
             // On 1 March New Year's Day is next year's; St Patrick's Day still this year's.
             Case{"2026-03-01 10:00:00", "xxxx-01-01", 18, "2027-01-01 18:00:00"},
             Case{"2026-03-01 10:00:00", "xxxx-03-17", 12, "2026-03-17 12:00:00"},
             // On the day itself it stays today, its hour gone by or not.
             Case{"2026-03-01 10:00:00", "xxxx-03-01", 20, "2026-03-01 20:00:00"},
             Case{"2026-10-31 21:30:00", "xxxx-10-31", 15, "2026-10-31 15:00:00"},
             Case{"2026-11-01 00:00:00", "xxxx-10-31", 15, "2027-10-31 15:00:00"},
             Case{"2026-12-31 23:59:59", "xxxx-12-31", 12, "2026-12-31 12:00:00"},
             // 29 February: next year's is the 28th; in a common year there is none.
             Case{"2028-03-01 10:00:00", "xxxx-02-29", 12, "2029-02-28 12:00:00"},
             Case{"2028-01-10 10:00:00", "xxxx-02-29", 12, "2028-02-29 12:00:00"},
             Case{"2027-01-10 10:00:00", "xxxx-02-29", 12, "nothing"},
             // A fixed date fires only while its day and hour are ahead.
             Case{"2026-12-23 10:00:00", "2023-11-23", 20, "nothing"},
             Case{"2024-11-28 10:00:00", "2024-11-28", 12, "2024-11-28 12:00:00"},
             Case{"2024-11-28 13:00:00", "2024-11-28", 12, "nothing"},
             Case{"2024-11-28 13:00:00", "2024-11-28", 20, "2024-11-28 20:00:00"},
             Case{"2024-02-09 23:00:00", "2024-02-10", 12, "2024-02-10 12:00:00"},
             // What is not such a date schedules nothing.
             Case{"2026-03-01 10:00:00", "xxxx-13-01", 12, "nothing"},
             Case{"2026-03-01 10:00:00", "2024-2-10", 12, "nothing"},
             Case{"2026-03-01 10:00:00", "abcd-01-01", 12, "nothing"},
             Case{"2026-03-01 10:00:00", "", 12, "nothing"},
             Case{"2026-03-01 10:00:00", "xxxx-01-01", 24, "nothing"},
             // A greeting comes once on its day: shown today, it is next year's (a fixed date's
             // is over); shown on last year's day, this year's still comes.
             Case{"2026-10-31 16:00:00", "xxxx-10-31", 19, "2027-10-31 19:00:00", "2026-10-31"},
             Case{"2026-10-31 16:00:00", "xxxx-10-31", 19, "2026-10-31 19:00:00", "2025-10-31"},
             Case{"2024-11-28 13:00:00", "2024-11-28", 20, "nothing", "2024-11-28"},
             Case{"2024-11-27 13:00:00", "2024-11-28", 20, "2024-11-28 20:00:00", "2023-11-23"},
         }) {
        std::optional<LocalDay> shown;
        if (c.shown != nullptr) {
            shown = floor<days>(ParseLocal(std::string(c.shown) + " 00:00:00").value());
        }
        EXPECT_EQ(Text(DatedFireTime(c.date, LocalAt(c.now), c.hour, shown)), c.fires)
            << c.date << " on " << c.now << " at " << c.hour;
    }
}

TEST(ReminderFireTimes, ARelativeReminderNeverFiresBeforeItsDelay) {
    const auto now = LocalAt("2026-12-23 10:00:00") + 700ms;
    EXPECT_EQ(Text(RelativeFireTime(now, 259200)), "2026-12-26 10:00:01");
    EXPECT_EQ(Text(RelativeFireTime(now, 0)), "2026-12-23 10:00:01");
    EXPECT_EQ(Text(RelativeFireTime(LocalAt("2026-12-23 10:00:00"), 5)), "2026-12-23 10:00:05");
    // Whatever the delay, the arithmetic stays on the calendar.
    EXPECT_EQ(Text(RelativeFireTime(now, INT64_MAX)).substr(0, 2), "21");
}

TEST(ReminderSet, IdsOneAndTwoOnlyWhileTheirBonusIsAhead) {
    const sys_seconds now_s = sys_days{year{2026} / 12 / 23} + 9h;
    const auto now = system_clock::time_point(now_s) + 100ms;
    // Keeps the set's order, so the comparisons below check the order as well as the members.
    auto ids = [](const std::vector<Reminder>& set) {
        std::vector<int32_t> list;
        for (const auto& r : set)
            list.push_back(r.id);
        return list;
    };
    // Dates already gone by stay in this list: leaving them unscheduled is the work of
    // DatedFireTime.
    const std::vector<int32_t> always = {24,  3,   4,   5,   6,   7,   8,   101, 102, 103,
                                         104, 105, 106, 107, 235, 241, 242, 243, 244, 245};
    std::vector<int32_t> both = {1, 2};
    both.insert(both.end(), always.begin(), always.end());

    const auto ahead = ReminderSet(now_s + 10min, now_s + 15h, now);
    EXPECT_EQ(ids(ahead), both);
    // `now` is 100 ms past the whole second, so 599.9 seconds remain and become 599.
    EXPECT_EQ(ahead[0].delay_seconds, 599) << "cut toward zero";
    EXPECT_EQ(ahead[1].delay_seconds, 15 * 3600 - 1);
    EXPECT_EQ(ahead[0].title, "FREE CREDITS🎁 ready on 🍒KESTRUNE!");
    EXPECT_EQ(ahead[1].title, "♦Come & Collect 500 FREE CREDITS🎁 on 🍒KESTRUNE!");

    // The daily time now_s is 100 ms behind `now`, which already counts as ready.
    EXPECT_EQ(ids(ReminderSet(now_s - 1h, now_s, now)), always) << "both bonuses ready";
    auto only_daily = always;
    only_daily.insert(only_daily.begin(), 2);
    EXPECT_EQ(ids(ReminderSet(now_s, now_s + 15h, now)), only_daily);

    // Every reminder has its rule and its texts; the name is shouted.
    for (const Reminder& r : ahead) {
        // Exactly one of the two is set: a delay with an empty date, or a date without a delay.
        EXPECT_NE(r.delay_seconds.has_value(), !r.date.empty()) << r.id;
        EXPECT_FALSE(r.title.empty()) << r.id;
        EXPECT_FALSE(r.body.empty()) << r.id;
        EXPECT_EQ(r.title.find("Kestrune"), std::string::npos) << r.id;
    }
    // Positions, not ids: after 1, 2 and 24, index 3 holds id 3, index 5 id 5 and index 13 id 105.
    EXPECT_EQ(ahead[3].title, "😄Come back to 🍒KESTRUNE and Get Fruity Wins! ");
    EXPECT_EQ(ahead[3].delay_seconds, 259200);
    // 15 days and 15 hours: 1296000 + 54000 seconds.
    EXPECT_EQ(ahead[5].delay_seconds, 1350000);
    EXPECT_EQ(ahead[13].date, "xxxx-10-31");
    EXPECT_EQ(ahead[13].body, "🍒KESTRUNE wishes scary BIG win!");
    EXPECT_EQ(ahead.back().date, "2024-11-28");
}

}  // namespace
}  // namespace kestrune
