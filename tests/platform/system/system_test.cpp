/*
 * Checks when log lines reach standard error, which number texts are accepted, and how a moment is
 * written in UTC. The logger tests set the environment variable that switches logging, capture
 * standard error around the calls, and put the old value back at the end. Their expectations
 * depend on NDEBUG, because debug builds log even with the switch off.
 */
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/system/decimal_number.hpp"
#include "platform/system/logger.hpp"
#include "platform/system/utc_text.hpp"

namespace kestrune {
namespace {

TEST(Logger, WritesOnlyWhenDebugLoggingIsOn) {
    const char* saved = std::getenv(Logger::ENABLE_LOGS);
    // A copy, because setenv may invalidate the pointer from getenv. After this the pointer serves
    // only to tell an unset variable from a set one.
    const std::string restore = saved ? saved : "";
    EXPECT_STREQ(Logger::ENABLE_LOGS, "ENABLE_LOG");

    setenv(Logger::ENABLE_LOGS, "0", 1);
    ::testing::internal::CaptureStderr();
    Logger::Log("quiet line");
    const std::string quiet = ::testing::internal::GetCapturedStderr();
#ifdef NDEBUG
    EXPECT_FALSE(Logger::isDebugBuild());
    EXPECT_EQ(quiet, "");
#else
    EXPECT_EQ(quiet, "quiet line\n");  // debug builds always log
#endif

    setenv(Logger::ENABLE_LOGS, "1", 1);
    ::testing::internal::CaptureStderr();
    Logger::Log("consent form failed", "code 3");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "consent form failed [code 3]\n");

    // The sink the preferences and the wallet log through follows the same switch.
    const LogSink sink = DebugLogSink();
    ::testing::internal::CaptureStderr();
    // The sink was made while the switch was on. It is called again below with the switch off,
    // which shows that the switch is read at each line and not when the sink is made.
    sink("store set aside");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "store set aside\n");
    setenv(Logger::ENABLE_LOGS, "0", 1);
    ::testing::internal::CaptureStderr();
    sink("store set aside");
    // An empty quiet means a build where the switch counts. Otherwise the line is expected even
    // with logging off.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), quiet.empty() ? "" : "store set aside\n");

    if (saved)
        setenv(Logger::ENABLE_LOGS, restore.c_str(), 1);
    else
        unsetenv(Logger::ENABLE_LOGS);
}

// Warnings reach standard error whatever the switch says, the first of each kind only: a full
// disk fails every save, and its line differs from save to save only in numbers and names.
TEST(Logger, WarnsOncePerKindWhateverTheSwitch) {
    const char* saved = std::getenv(Logger::ENABLE_LOGS);
    const std::string restore = saved ? saved : "";
    setenv(Logger::ENABLE_LOGS, "0", 1);
    const LogSink warn = WarningLogSink();
    ::testing::internal::CaptureStderr();
    // Without quoted names and digits, this line and the next are both "cannot save : disk full (
    // bytes short)", so only the first is written.
    warn("cannot save \"SpinCount3\": disk full (28 bytes short)");
    warn("cannot save \"WinAll\": disk full (4096 bytes short)");
    warn("the record file is damaged");
    const std::string said = ::testing::internal::GetCapturedStderr();
#ifdef NDEBUG
    EXPECT_EQ(said,
              "kestrune: cannot save \"SpinCount3\": disk full (28 bytes short)\n"
              "kestrune: the record file is damaged\n");
#else
    // Checks only that the last warning is there, leaving room for other output in a debug build.
    EXPECT_NE(said.find("kestrune: the record file is damaged\n"), std::string::npos);
#endif
    // The quoted name goes together with its quotes, and the digits go from the brackets, which
    // leaves two spaces and an empty pair.
    EXPECT_EQ(Logger::WarningKind("cannot save \"Reel13_2\" (12)"), "cannot save  ()");
    if (saved)
        setenv(Logger::ENABLE_LOGS, restore.c_str(), 1);
    else
        unsetenv(Logger::ENABLE_LOGS);
}

TEST(DecimalNumber, TakesOnlyPlainDecimalInsideItsBounds) {
    EXPECT_EQ(ParseDecimal<int32_t>("-42"), -42);
    EXPECT_EQ(ParseDecimal<int32_t>("007"), 7);
    // Both bounds are inclusive: 16384 passes here, while 16385 and 0 are refused below.
    EXPECT_EQ(ParseDecimal<int32_t>("16384", 1, 16384), 16384);
    // 2147483648 is one more than int32_t can hold and must be refused, not wrapped.
    for (const char* bad : {"", "+1", " 1", "1 ", "0x10", "1.0", "2147483648", "16385", "0"}) {
        EXPECT_EQ(ParseDecimal<int32_t>(bad, 1, 16384), std::nullopt) << bad;
    }

    // The command-line check hands the number on without its leading zeros.
    const CLI::Validator check = DecimalNumber<int64_t>(0);
    std::string text = "0042";
    // A CLI11 validator returns an empty string for success and the error text otherwise. It may
    // also rewrite its argument, as it does here.
    EXPECT_EQ(check(text), "");
    EXPECT_EQ(text, "42");
    std::string negative = "-1";
    EXPECT_EQ(check(negative), "not a whole decimal number from 0 up: -1");
}

TEST(FormatUtc, WritesBothLayoutsWithLeadingZeros) {
    using namespace std::chrono;
    const sys_seconds moment = sys_days{year{2026} / 3 / 7} + hours{9} + minutes{4} + seconds{5};
    EXPECT_EQ(FormatUtc(moment, UtcLayout::Readable), "2026-03-07 09:04:05");
    EXPECT_EQ(FormatUtc(moment, UtcLayout::Compact), "20260307-090405");
    EXPECT_EQ(FormatUtc(sys_seconds{}, UtcLayout::Compact), "19700101-000000");
}

}  // namespace
}  // namespace kestrune
