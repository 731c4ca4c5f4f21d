/*
 * Builds the list of reminders from the two bonus moments and the current time, and derives from
 * that same list the ids to withdraw when reminders are off. Each entry carries either a delay or
 * a date text, and the sender picks its path by whether the delay is present. The functions keep
 * no state, so equal arguments give an equal set.
 */
#include "session/notifications/reminder_set.hpp"

#include <cctype>

#include "session/economy/economy_tables.hpp"

namespace kestrune {

namespace {

constexpr std::string_view TAP_TO_PLAY = "🎰Tap to Play!";

// The game's name as the reminders shout it.
std::string Name() {
    std::string name(PROJECT_NAME);
    // Works byte by byte; the cast to unsigned char is needed because toupper is undefined for the
    // negative values a plain char can have.
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

Reminder In(int32_t id, int64_t seconds, std::string title, std::string_view body = TAP_TO_PLAY) {
    return {.id = id,
            .delay_seconds = seconds,
            .date = {},
            .title = std::move(title),
            .body = std::string(body)};
}

Reminder On(int32_t id, std::string_view date, std::string title,
            std::string body = std::string(TAP_TO_PLAY)) {
    // The empty delay is what marks the entry as dated; In does the reverse and leaves the date
    // empty.
    return {.id = id,
            .delay_seconds = std::nullopt,
            .date = std::string(date),
            .title = std::move(title),
            .body = std::move(body)};
}

}  // namespace

NotificationChannel ReminderChannel() {
    // The same id that Post names when it schedules or replaces, so the two must stay equal.
    return {.id = std::string(NOTIFICATION_CHANNEL),
            .name = "Default Channel",
            .description = "Generic notifications",
            .importance = NotificationImportance::Default};
}

int64_t WholeSecondsUntil(std::chrono::sys_seconds moment, WallClock::TimePoint utc_now) {
    // 60.6 s ahead gives 60, and 0.4 s either side of now gives 0.
    return std::chrono::duration_cast<std::chrono::seconds>(moment - utc_now).count();
}

std::vector<Reminder> ReminderSet(std::chrono::sys_seconds hourly, std::chrono::sys_seconds daily,
                                  WallClock::TimePoint utc_now) {
    const std::string n = Name();
    std::vector<Reminder> set;
    // The comparison keeps the fraction of now, so a bonus 0.4 s ahead is still in the set, with a
    // delay of 0; one due exactly now is not.
    if (hourly > utc_now) {
        set.push_back(
            In(1, WholeSecondsUntil(hourly, utc_now), "FREE CREDITS🎁 ready on 🍒" + n + "!"));
    }
    if (daily > utc_now) {
        // The number is the base amount, whatever the streak and the VIP rank make of it.
        set.push_back(
            In(2, WholeSecondsUntil(daily, utc_now),
               "♦Come & Collect " + std::to_string(DAILY_BONUS) + " FREE CREDITS🎁 on 🍒" + n + "!"));
    }
    // Delays are in seconds: 259200 is 3 days (3 × 86400), and ids 24 and 3 share it. Each entry
    // needs an id of its own, because posting under an id that is still scheduled replaces that
    // reminder.
    set.push_back(In(24, 259200, "⏰Time to enjoy 🍒" + n + "!!!"));
    set.push_back(In(3, 259200, "😄Come back to 🍒" + n + " and Get Fruity Wins! "));
    set.push_back(In(4, 604800, "💡Don't miss FREE CREDITS and a chance of BIG WIN!"));
    // 1350000 s is 15 days and 15 hours; the next three are 30, 60 and 90 days.
    set.push_back(In(5, 1350000, "7️⃣Let's enjoy lucky with 🍒" + n + "!"));
    set.push_back(In(6, 2592000, "😎Just SPIN and get REWARDS on 🍒" + n + "!!"));
    set.push_back(In(7, 5184000, "🍒" + n + " is waiting for your BIG WIN!!"));
    set.push_back(In(8, 7776000, "♦FREE COINS are ready! Come & enjoy 🍒" + n + "!!"));
    set.push_back(On(101, "xxxx-01-01", "🎉Lucky New Year with 🍒" + n + "!!"));
    set.push_back(
        On(102, "xxxx-02-14", "💝Happy Valentine's Day!", "Come back & Enjoy 🍒" + n + "!"));
    set.push_back(
        On(103, "xxxx-03-17", "🍀Celebrate St. Patrick's Day!!", "Come & Play 🍒" + n + " now!"));
    set.push_back(On(104, "xxxx-07-04", "🎉Happy 4th of July!",
                     "Come & Try AMERICAN STARS with 🍒" + n + "!!"));
    set.push_back(On(105, "xxxx-10-31", "🎃Happy Halloween!", "🍒" + n + " wishes scary BIG win!"));
    set.push_back(
        On(106, "xxxx-12-24", "🎄Merry Christmas!!", "Let's make a big win with 🍒" + n + "!"));
    set.push_back(On(107, "xxxx-12-25", "🎁Lucky Christmas with 🍒" + n + "!!"));
    // These holidays fall on another date each year, so they carry a full date. Once it has
    // passed, DatedFireTime gives nothing and no reminder is posted, though the id is still among
    // those withdrawn.
    set.push_back(On(235, "2023-11-23", "🎁Happy Thanksgiving!", "Come and play 🍒" + n + "!!"));
    set.push_back(On(241, "2024-02-10", "🌙Happy Lunar New Year with 🍒" + n + "!!"));
    set.push_back(On(242, "2024-03-31", "🐣Happy Easter!", "Now open and play 🍒" + n + "!!"));
    set.push_back(
        On(243, "2024-05-12", "💐Happy Mother's Day!!", "Find your luck with 🍒" + n + "!"));
    set.push_back(
        On(244, "2024-06-16", "👔Happy Father's Day!!", "Time to make a BIG WIN in 🍒" + n + "!"));
    set.push_back(On(245, "2024-11-28", "🎁Happy Thanksgiving!", "Come and play 🍒" + n + "!!"));
    return set;
}

std::vector<int32_t> ReminderIds() {
    // With both bonuses ahead the set holds every id.
    const std::chrono::sys_seconds ahead{std::chrono::seconds{1}};
    std::vector<int32_t> ids;
    // Now is the clock's epoch and both bonuses lie one second after it, so both tests in
    // ReminderSet pass. An entry added there is withdrawn with no change here; an id dropped there
    // is no longer withdrawn, even if a reminder under it still waits.
    for (const Reminder& reminder : ReminderSet(ahead, ahead, WallClock::TimePoint{}))
        ids.push_back(reminder.id);
    return ids;
}

}  // namespace kestrune
