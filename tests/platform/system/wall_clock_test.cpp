/*
 * Checks the clocks that tell the game the time and the command-line options that choose between
 * them. A virtual clock adds the time passed in its source to a set moment, while the system clock
 * follows the machine. Most tests drive the source through a captured variable, so moments can be
 * compared exactly without waiting. Tests that need the time zone database are skipped where it is
 * missing.
 */
#include "platform/system/wall_clock.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

#include "platform/system/clock_options.hpp"
#include "platform/system/utc_text.hpp"

namespace kestrune {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

sys_seconds At(int y, unsigned m, unsigned d, int hh = 0, int mm = 0, int ss = 0) {
    return sys_days{year{y} / m / d} + hours{hh} + minutes{mm} + seconds{ss};
}

// Sets TZ for one test and puts the old value back.
class ZoneForTest {
  public:
    // The old value is copied before setenv, which may invalidate the pointer from getenv. The C
    // library takes up the new zone for local time only after tzset.
    explicit ZoneForTest(const char* zone) {
        const char* saved = std::getenv("TZ");
        _had = saved != nullptr;
        if (_had) _saved = saved;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // Restoring happens in the destructor, so a test that leaves early through a failed assertion
    // still puts the zone back.
    ~ZoneForTest() {
        if (_had) {
            ::setenv("TZ", _saved.c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

  private:
    // Tells a TZ that was unset from one that was set but empty. The two mean different things, so
    // the saved text alone would not do.
    bool _had = false;
    std::string _saved;
};

TEST(VirtualWallClock, RunsWithItsSourceOfTimeAndMovesWhenTold) {
    nanoseconds game_time{0};
    // The source is captured by reference, so assigning game_time is all it takes to move the
    // clock.
    VirtualWallClock clock(At(2026, 12, 23, 10), hours{1}, [&] { return game_time; });
    EXPECT_EQ(clock.UtcNow(), At(2026, 12, 23, 10));
    // Local and UTC time points are different types that do not compare, so their counts since the
    // epoch are compared instead.
    EXPECT_EQ(floor<seconds>(clock.LocalNow()).time_since_epoch(),
              At(2026, 12, 23, 11).time_since_epoch());

    game_time = 1500ms;
    EXPECT_EQ(clock.UtcNow(), At(2026, 12, 23, 10) + 1500ms);
    clock.Advance(days{2});
    EXPECT_EQ(clock.UtcNow(), At(2026, 12, 25, 10) + 1500ms);
    game_time = 2500ms;  // the game's time still counts after a jump
    EXPECT_EQ(clock.UtcNow(), At(2026, 12, 25, 10) + 2500ms);

    clock.Set(At(2026, 12, 1));  // backwards too
    // Setting starts the count afresh: the 2500 ms already played are not added. At 3500 ms the
    // clock has therefore moved by one second.
    EXPECT_EQ(clock.UtcNow(), At(2026, 12, 1));
    game_time = 3500ms;
    EXPECT_EQ(clock.UtcNow(), At(2026, 12, 1) + 1s);

    // Both parts carry the minus sign: five and a half hours behind UTC, not four and a half.
    clock.SetUtcOffset(-hours{5} - minutes{30});
    EXPECT_EQ(clock.LocalOffset(clock.UtcNow()), -hours{5} - minutes{30});
}

TEST(VirtualWallClock, WithoutAnOffsetFollowsTheSystemZoneAndItsSummerTime) {
    if (!IsTimeZoneName("Europe/Berlin", ZoneInfoFolder())) GTEST_SKIP() << "no zone database";
    // With the leading colon, glibc takes the rest as the name of a file in the zone database.
    ZoneForTest zone(":Europe/Berlin");
    VirtualWallClock clock(At(2026, 1, 15, 12), std::nullopt);
    EXPECT_EQ(clock.LocalOffset(clock.UtcNow()), hours{1});
    // The clock is only moved to July, and the offset grows by an hour. It is thus worked out for
    // the moment asked about, not fixed when the clock is made.
    clock.Set(At(2026, 7, 15, 12));
    EXPECT_EQ(clock.LocalOffset(clock.UtcNow()), hours{2});
    EXPECT_EQ(SystemWallClock().LocalOffset(At(2026, 7, 15, 12)), hours{2});
}

TEST(ClockOptions, MomentsAndOffsetsAreReadStrictly) {
    struct MomentCase {
        const char* text;
        std::optional<sys_seconds> moment;
    };
    // A space or a T may join date and time, and the seconds or the whole time may be left out.
    // 2024 has a 29 February and 2026 has none, hour 24 is refused, and so is a date before 1970.
    for (const MomentCase& c : {
             MomentCase{"2026-12-23 10:00:00", At(2026, 12, 23, 10)},
             MomentCase{"2026-12-23T10:00:05", At(2026, 12, 23, 10, 0, 5)},
             MomentCase{"2026-12-23 10:30", At(2026, 12, 23, 10, 30)},
             MomentCase{"2024-02-29", At(2024, 2, 29)},
             MomentCase{"2026-02-29", std::nullopt},
             MomentCase{"2026-12-23 24:00:00", std::nullopt},
             MomentCase{"2026-13-01", std::nullopt},
             MomentCase{"1969-12-31", std::nullopt},
             MomentCase{"26-12-23", std::nullopt},
             MomentCase{" 2026-12-23", std::nullopt},
             MomentCase{"2026-12-23 10:00:00Z", std::nullopt},
             MomentCase{"tomorrow", std::nullopt},
         }) {
        EXPECT_EQ(ParseClockMoment(c.text), c.moment) << c.text;
    }

    struct OffsetCase {
        const char* text;
        std::optional<seconds> offset;
    };
    // The sign and two hour digits are required, while the colon and the minutes are optional. The
    // range ends at exactly 14 hours: +14 passes and +14:01 does not.
    for (const OffsetCase& c : {
             OffsetCase{"+01:00", hours{1}},
             OffsetCase{"-05:30", -(hours{5} + minutes{30})},
             OffsetCase{"+0545", hours{5} + minutes{45}},
             OffsetCase{"+14", hours{14}},
             OffsetCase{"Z", seconds{0}},
             OffsetCase{"+14:01", std::nullopt},
             OffsetCase{"-15:00", std::nullopt},
             OffsetCase{"+01:60", std::nullopt},
             OffsetCase{"01:00", std::nullopt},
             OffsetCase{"+1:00", std::nullopt},
             OffsetCase{"+01:00 ", std::nullopt},
             OffsetCase{"", std::nullopt},
         }) {
        EXPECT_EQ(ParseUtcOffset(c.text), c.offset) << c.text;
    }
}

TEST(ClockOptions, AZoneNameMustBeAFileOfTheZoneDatabase) {
    const auto zoneinfo = ZoneInfoFolder();
    if (!IsTimeZoneName("UTC", zoneinfo)) GTEST_SKIP() << "no zone database";
    EXPECT_TRUE(IsTimeZoneName("Europe/Berlin", zoneinfo));
    // "Europe" is a folder, not a zone. "Europe/../UTC" would lead to a real zone file, yet it is
    // refused because of its form.
    for (const char* bad : {"", "Europe", "Europe/", "/etc/passwd", "../../../etc/passwd",
                            "Europe/../UTC", "Mars/Olympus", "Europe/Berlin ", "Europe//Berlin"}) {
        EXPECT_FALSE(IsTimeZoneName(bad, zoneinfo)) << bad;
    }
}

TEST(ClockOptions, TheFlagsAreCheckedAndChooseTheClock) {
    auto parse = [](std::vector<std::string> args, ClockOptions& options) {
        CLI::App cli;
        AddClockOptions(cli, options);
        // CLI11 takes arguments given as a vector in reverse order, with the last one first.
        std::reverse(args.begin(), args.end());
        try {
            cli.parse(args);
        } catch (const CLI::ParseError& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    ClockOptions options;
    EXPECT_EQ(parse({"--now", "2026-12-23 10:00:00", "--utc-offset", "+01:00"}, options), "");
    EXPECT_EQ(options.now, At(2026, 12, 23, 10));
    EXPECT_EQ(options.utc_offset, hours{1});
    // The equals sign keeps flag and value in one argument, so each bad case is a single string.
    for (const char* bad : {"--now=yesterday", "--utc-offset=+25:00", "--time-zone=../etc"}) {
        ClockOptions rejected;
        EXPECT_NE(parse({bad}, rejected), "") << bad;
    }
    // An offset and a zone name would each decide local time, so giving both is refused.
    ClockOptions both{.now = std::nullopt, .utc_offset = hours{1}, .time_zone = "UTC"};
    EXPECT_FALSE(CheckClockOptions(both));

    // Headless: a set clock that runs with the game's time, from --now or the real start.
    nanoseconds game_time{0};
    // The options still hold the moment and the offset parsed from the first command line.
    const auto headless = MakeWallClock(options, true, [&] { return game_time; });
    game_time = 2s;
    EXPECT_EQ(headless->UtcNow(), At(2026, 12, 23, 10, 0, 2));
    EXPECT_EQ(headless->LocalOffset(headless->UtcNow()), hours{1});
    // The real time is read before and after, so the start of the clock is bracketed without
    // knowing it exactly.
    const auto before = system_clock::now();
    const auto real_start = MakeWallClock({}, true, [] { return nanoseconds{0}; });
    EXPECT_GE(real_start->UtcNow(), before);
    EXPECT_LE(real_start->UtcNow(), system_clock::now());
    // A window: the system's own clock unless a moment or an offset was asked for.
    EXPECT_NE(dynamic_cast<SystemWallClock*>(MakeWallClock({}, false, {}).get()), nullptr);
    const auto set_window = MakeWallClock(options, false, {});
    EXPECT_NE(dynamic_cast<VirtualWallClock*>(set_window.get()), nullptr);
    // No time source is passed here, so the check allows up to a minute past the set moment
    // instead of asking for an exact match.
    EXPECT_LT(set_window->UtcNow() - At(2026, 12, 23, 10), 60s);
}

TEST(UtcText, LocalAndUtcTextsReadBackExactly) {
    const sys_seconds moment = At(2026, 3, 7, 9, 4, 5);
    EXPECT_EQ(ParseUtc(FormatUtc(moment, UtcLayout::Readable)), moment);
    // Carries the same count of seconds over into the local type, with no zone applied, so both
    // texts show the same digits.
    const local_seconds local{moment.time_since_epoch()};
    EXPECT_EQ(FormatLocal(local), "2026-03-07 09:04:05");
    EXPECT_EQ(ParseLocal("2026-03-07 09:04:05"), local);
    // Only the full layout with two-digit fields is read. The last text has the right length, but
    // a plus sign stands in place of a digit.
    for (const char* bad : {"2026-03-07", "2026-03-07 9:04:05", "2026-02-30 00:00:00",
                            "2026-03-07 09:04:60", "2026-03-07x09:04:05", "+026-03-07 09:04:05"}) {
        EXPECT_FALSE(ParseLocal(bad)) << bad;
    }
}

}  // namespace
}  // namespace kestrune
