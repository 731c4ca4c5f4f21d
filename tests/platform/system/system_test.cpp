#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/locale/language.hpp"
#include "platform/system/decimal_number.hpp"
#include "platform/system/logger.hpp"
#include "platform/system/utc_text.hpp"

namespace kestrune {
namespace {

TEST(LanguageCode, MapsLocaleNamesToTheServerCodes) {
    struct Case {
        const char* locale;
        const char* code;
    };
    const Case cases[] = {
        {"ar_EG.UTF-8", "ar"}, {"zh_CN.UTF-8", "zh"}, {"zh", "zh"},           {"zh_TW", "tw"},
        {"zh-Hant", "tw"},     {"zh_HK.UTF-8", "tw"}, {"zh-Hans-HK", "zh"},   {"zh_Hant_CN", "tw"},
        {"fr_CA", "fr"},       {"de_DE@euro", "de"},  {"id_ID", "id"},        {"in_ID", "id"},
        {"it", "it"},          {"ja_JP.eucJP", "ja"}, {"ko-KR", "ko"},        {"pt_BR", "pt"},
        {"ru_RU.UTF-8", "ru"}, {"es_MX", "es"},       {"th", "th"},           {"tr_TR", "tr"},
        {"vi_VN", "vi"},       {"en_GB", "en"},       {"nl_NL.UTF-8", "en"},  {"", "en"},
        {"PT_br", "pt"},       {"x", "en"},           {"zh_TW.Big5@x", "tw"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageCode(c.locale), c.code) << c.locale;
}

// The variables are read in the order gettext uses: LANGUAGE, LC_ALL, LC_MESSAGES, LANG.
class LanguageEnvironment : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : NAMES) {
            const char* value = std::getenv(name);
            _saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }
    void TearDown() override {
        for (size_t i = 0; i < std::size(NAMES); ++i) {
            if (_saved[i])
                setenv(NAMES[i], _saved[i]->c_str(), 1);
            else
                unsetenv(NAMES[i]);
        }
    }
    static constexpr const char* NAMES[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> _saved;
};

TEST_F(LanguageEnvironment, TheFirstUsableVariableDecides) {
    setenv("LANG", "fr_FR.UTF-8", 1);
    EXPECT_EQ(Language(), "fr");
    setenv("LC_MESSAGES", "ja_JP.UTF-8", 1);
    EXPECT_EQ(Language(), "ja");
    setenv("LC_ALL", "C", 1);  // "no locale" does not count
    EXPECT_EQ(Language(), "ja");
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    EXPECT_EQ(Language(), "de");
    setenv("LANGUAGE", "zh_TW:zh_CN:en", 1);
    EXPECT_EQ(Language(), "tw");
}

TEST(Logger, WritesOnlyWhenDebugLoggingIsOn) {
    const char* saved = std::getenv(Logger::ENABLE_LOGS);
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
    sink("store set aside");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "store set aside\n");
    setenv(Logger::ENABLE_LOGS, "0", 1);
    ::testing::internal::CaptureStderr();
    sink("store set aside");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), quiet.empty() ? "" : "store set aside\n");

    if (saved)
        setenv(Logger::ENABLE_LOGS, restore.c_str(), 1);
    else
        unsetenv(Logger::ENABLE_LOGS);
}

TEST(DecimalNumber, TakesOnlyPlainDecimalInsideItsBounds) {
    EXPECT_EQ(ParseDecimal<int32_t>("-42"), -42);
    EXPECT_EQ(ParseDecimal<int32_t>("007"), 7);
    EXPECT_EQ(ParseDecimal<int32_t>("16384", 1, 16384), 16384);
    for (const char* bad : {"", "+1", " 1", "1 ", "0x10", "1.0", "2147483648", "16385", "0"}) {
        EXPECT_EQ(ParseDecimal<int32_t>(bad, 1, 16384), std::nullopt) << bad;
    }

    // The command-line check hands the number on without its leading zeros.
    const CLI::Validator check = DecimalNumber<int64_t>(0);
    std::string text = "0042";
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
