/*
 * Checks how a locale name becomes a language code, and which environment variable supplies that
 * name. The table test calls LanguageCode directly and needs no environment. The fixture clears
 * the four variables, lets a test set them one by one, and puts the old values back afterwards,
 * since the environment is shared by the whole process.
 */
#include "platform/locale/language.hpp"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kestrune {
namespace {

TEST(LanguageCode, MapsLocaleNamesToTheServerCodes) {
    struct Case {
        const char* locale;
        const char* code;
    };
    // A script outranks a region: zh-Hans-HK gives zh although zh_HK gives tw, and zh_Hant_CN
    // gives tw although zh_CN gives zh. The case of letters does not matter (PT_br), and a
    // language without a code of its own, such as nl, falls back to en, as does an empty name.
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
            // Copied into a string because the pointer from getenv may not outlive unsetenv. An
            // empty optional keeps "was not set" apart from "was set to nothing".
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
    // The variables are set from the weakest to the strongest, so each new one has to win over
    // those already there.
    setenv("LANG", "fr_FR.UTF-8", 1);
    EXPECT_EQ(Language(), "fr");
    setenv("LC_MESSAGES", "ja_JP.UTF-8", 1);
    EXPECT_EQ(Language(), "ja");
    setenv("LC_ALL", "C", 1);  // "no locale" does not count
    EXPECT_EQ(Language(), "ja");
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    EXPECT_EQ(Language(), "de");
    // LANGUAGE holds a list separated by colons, and its first entry, zh_TW, decides.
    setenv("LANGUAGE", "zh_TW:zh_CN:en", 1);
    EXPECT_EQ(Language(), "tw");
}

}  // namespace
}  // namespace kestrune
