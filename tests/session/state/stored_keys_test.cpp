/*
 * Checks the typed keys over the preference store: their names, their defaults and the text they
 * are stored as. Tests write either through the typed Write or as raw text with SetString, then
 * read through Read. The fixture collects the store's log lines, since an absent key must stay
 * silent while a text that does not parse is reported.
 */
#include "session/state/stored_keys.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/temp_folder.hpp"

namespace kestrune {
namespace {

using namespace std::chrono;

class StoredKeysTest : public ::testing::Test {
  protected:
    testing::TempFolder folder;
    // Declared before prefs, whose log sink writes into it, so it is still there while prefs is
    // destroyed.
    std::vector<std::string> log;
    SecurePrefs prefs{folder.Path(), [this](std::string_view line) { log.emplace_back(line); }};
    const Moment now = sys_days{2026y / December / 22} + 19h + 4min + 5s;
};

TEST_F(StoredKeysTest, NamesAreTheGamesOwn) {
    EXPECT_EQ(IsReviewKey().name, "isReview1.2.5");
    EXPECT_EQ(SpinCountKey(4).name, "SpinCount4");
    // The second index counts from 0 in code but from 1 in the name; the machine number is used as
    // it is.
    EXPECT_EQ(ReelKey(13, 1, "").name, "Reel13_2");
    EXPECT_EQ(PricesKey().fallback, "$ 1.99|$ 4.99|$ 9.99|$ 19.99|$ 49.99|$ 99.99");
}

TEST_F(StoredKeysTest, AbsentKeysReadAsTheirDefaults) {
    EXPECT_EQ(Read(prefs, CreditKey()), 2500);
    EXPECT_EQ(Read(prefs, VIPKey()), 0);
    EXPECT_TRUE(Read(prefs, IsSoundKey()));
    EXPECT_TRUE(Read(prefs, IsBGMKey()));
    EXPECT_FALSE(Read(prefs, IsReviewKey()));
    // Without a stored value the first bonus is due ten minutes from now, while daily falls back
    // to midnight of the current day.
    EXPECT_EQ(Read(prefs, HourlyKey(now)), now + 10min);
    EXPECT_EQ(Read(prefs, DailyKey(now)), sys_days{2026y / December / 22});
    EXPECT_EQ(Read(prefs, BannerKey()), std::nullopt);
    EXPECT_EQ(Read(prefs, ReelKey(2, 0, "1|2|3")), "1|2|3");
    EXPECT_EQ(Read(prefs, OpenCountKey()), 0);
    EXPECT_TRUE(log.empty()) << "an absent key is not worth a log line";
}

TEST_F(StoredKeysTest, TypedValuesReadBack) {
    Write(prefs, IsSoundKey(), false);
    Write(prefs, HourlyKey(now), now + 1h);
    Write(prefs, BannerKey(), now);
    EXPECT_FALSE(Read(prefs, IsSoundKey()));
    // Reads the raw text, which pins the stored form and not just the round trip.
    EXPECT_EQ(prefs.GetString("isSound", ""), "False");
    EXPECT_EQ(Read(prefs, HourlyKey(now)), now + 1h);
    EXPECT_EQ(prefs.GetString("hourly", ""), "2026-12-22 20:04:05");
    EXPECT_EQ(Read(prefs, BannerKey()), now);
}

// Texts from another build or another regional format: read case-insensitively where the
// form allows, else the default, with a debug line.
TEST_F(StoredKeysTest, TextsThatDoNotParseFallBackToTheDefault) {
    prefs.SetString("isBGM", "FALSE");
    prefs.SetString("isSound", "Nope");
    prefs.SetString("daily", "22/12/2026 00:00:00");
    prefs.SetString("banner", "sometime");
    EXPECT_FALSE(Read(prefs, IsBGMKey()));
    EXPECT_TRUE(Read(prefs, IsSoundKey()));
    EXPECT_EQ(Read(prefs, DailyKey(now)), sys_days{2026y / December / 22});
    EXPECT_EQ(Read(prefs, BannerKey()), std::nullopt);
    // One line each for isSound, daily and banner; FALSE in capitals parses and logs nothing.
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(StoredKeysTest, TheInspectionListNamesEveryKeyOnce) {
    const auto entries = ListStoredKeys();
    std::vector<std::string> names;
    for (const auto& entry : entries)
        names.push_back(entry.name);
    EXPECT_THAT(names, ::testing::IsSupersetOf(
                           {"Credit", "VIP", "isSound", "isBGM", "isReview1.2.5", "hourly", "daily",
                            "Day", "BetIndex", "SpinCount", "SpinCount14", "WinAll", "ThemeIndex",
                            "Reel14_4", "OpenCount", "Prices", "banner", "AdConsent"}));
    // Sorting puts equal names side by side, which is what adjacent_find needs to see a duplicate.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

}  // namespace
}  // namespace kestrune
