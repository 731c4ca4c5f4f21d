// What the desktop's game services keep: best values, first unlocks, standings, and the file
// read back whole or not at all.
#include "platform/game_services/services_record.hpp"

#include <filesystem>
#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/system/utc_text.hpp"
#include "tests/support/temp_folder.hpp"

namespace kestrune {
namespace {

using ::testing::ElementsAre;

constexpr std::string_view BOARD = "kestrune-lb-000001";

ServiceMoment At(const char* text) {
    return *ParseUtc(text);
}

// Players with their bests on BOARD, each reached at its own moment.
GameServicesRecord WithBests(std::initializer_list<std::pair<const char*, int64_t>> bests) {
    GameServicesRecord record;
    int minute = 0;
    for (const auto& [name, value] : bests) {
        SignIn(record, name);
        const std::string at =
            "2026-12-23 10:" + std::string(minute < 10 ? "0" : "") + std::to_string(minute) + ":00";
        RecordScore(*record.Find(name), BOARD, value, At(at.c_str()));
        ++minute;
    }
    return record;
}

TEST(ServicesRecord, ALeaderboardKeepsEachPlayersBestAndAnAchievementItsFirstUnlock) {
    GameServicesRecord record;
    ASSERT_TRUE(SignIn(record, "Ada"));
    ServicePlayer& ada = *record.Find("Ada");
    EXPECT_TRUE(RecordScore(ada, BOARD, 500, At("2026-12-23 10:00:00")));
    EXPECT_FALSE(RecordScore(ada, BOARD, 400, At("2026-12-23 11:00:00"))) << "lower: kept as is";
    EXPECT_FALSE(RecordScore(ada, BOARD, 500, At("2026-12-23 11:00:00")))
        << "equal: first time stays";
    EXPECT_TRUE(RecordScore(ada, BOARD, 900, At("2026-12-23 12:00:00")));
    EXPECT_FALSE(RecordScore(ada, BOARD, -1, At("2026-12-23 12:00:00")));
    EXPECT_EQ(*ada.Score(BOARD), (PlayerScore{std::string(BOARD), 900, At("2026-12-23 12:00:00")}));

    EXPECT_TRUE(RecordUnlock(ada, "kestrune-ach-00017", At("2026-12-23 10:05:00")));
    EXPECT_FALSE(RecordUnlock(ada, "kestrune-ach-00017", At("2026-12-24 10:05:00")));
    EXPECT_EQ(ada.Unlocked("kestrune-ach-00017")->at, At("2026-12-23 10:05:00"));
    EXPECT_FALSE(RecordUnlock(ada, "not an id", At("2026-12-23 10:05:00")));

    SignOut(record);
    EXPECT_FALSE(record.is_signed_in);
    EXPECT_EQ(record.player, "Ada") << "offered again at the next sign-in";
    EXPECT_FALSE(SignIn(record, "  ")) << "no blank names";
    EXPECT_TRUE(SignIn(record, "Grace"));
    EXPECT_EQ(record.players.size(), 2u);
    EXPECT_TRUE(SignIn(record, "Ada"));
    EXPECT_EQ(record.Find("Ada")->Score(BOARD)->value, 900)
        << "a name signed in again is the same player";
}

TEST(ServicesRecord, EqualValuesShareAPlaceTheFirstToReachItListedFirst) {
    const GameServicesRecord record =
        WithBests({{"Ada", 300}, {"Grace", 900}, {"Linus", 300}, {"Alan", 100}});
    std::vector<std::string> order;
    std::vector<int64_t> ranks;
    for (const LeaderboardRow& row : Standings(record, BOARD, "Linus")) {
        order.push_back(row.player);
        ranks.push_back(row.rank);
        EXPECT_EQ(row.is_local_player, row.player == "Linus");
    }
    EXPECT_THAT(order, ElementsAre("Grace", "Ada", "Linus", "Alan"));
    EXPECT_THAT(ranks, ElementsAre(1, 2, 2, 4));
    EXPECT_TRUE(Standings(record, "kestrune-lb-999999", "Ada").empty());
}

TEST(ServicesRecord, APlayerCentredQueryIsAWindowAroundThePlayer) {
    const GameServicesRecord record =
        WithBests({{"P1", 900}, {"P2", 800}, {"P3", 700}, {"P4", 600}, {"P5", 500}, {"P6", 400}});
    const struct {
        const char* local;
        ScoreQuery::Start start;
        int32_t rows;
        std::vector<std::string> shown;
    } cases[] = {
        {"P4", ScoreQuery::Start::PlayerCentered, 1, {"P4"}},
        {"P4", ScoreQuery::Start::PlayerCentered, 3, {"P3", "P4", "P5"}},
        {"P1", ScoreQuery::Start::PlayerCentered, 3, {"P1", "P2", "P3"}},
        {"P6", ScoreQuery::Start::PlayerCentered, 3, {"P4", "P5", "P6"}},
        {"P6", ScoreQuery::Start::Top, 2, {"P1", "P2"}},
        {"nobody", ScoreQuery::Start::PlayerCentered, 2, {"P1", "P2"}},
        {"P3", ScoreQuery::Start::PlayerCentered, 50, {"P1", "P2", "P3", "P4", "P5", "P6"}},
        {"P3", ScoreQuery::Start::PlayerCentered, -4, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> shown;
        for (const LeaderboardRow& row :
             SelectRows(Standings(record, BOARD, c.local), c.start, c.rows)) {
            shown.push_back(row.player);
        }
        EXPECT_EQ(shown, c.shown) << c.local << " " << c.rows;
    }
}

TEST(ServicesFile, ARecordReadsBackAsItWasWritten) {
    GameServicesRecord record = WithBests({{"Ada", 12'345'678'901}, {"Zo\xc3\xab", 7}});
    RecordUnlock(*record.Find("Ada"), "kestrune-ach-00001", At("2026-12-23 10:05:09"));
    SignIn(record, "Ada");
    const auto read = ParseGameServicesFile(FormatGameServicesFile(record));
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, record);
}

TEST(ServicesFile, AFileThatBreaksAnyRuleIsRefusedWhole) {
    const std::string good_player =
        R"({"name":"Ada","scores":[{"leaderboard":"lb","value":5,"at":"2026-12-23 10:00:00"}],)"
        R"("achievements":[]})";
    auto file = [](const std::string& player, const std::string& signed_in = "\"Ada\"") {
        return R"({"version":1,"player":)" + signed_in + R"(,"signed_in":true,"players":[)" +
               player + "]}";
    };
    const std::string long_list = [] {
        std::string players;
        for (int i = 0; i < 65; ++i) {
            players += std::string(i > 0 ? "," : "") + R"({"name":"P)" + std::to_string(i) +
                       R"(","scores":[],"achievements":[]})";
        }
        return R"({"version":1,"player":"","signed_in":false,"players":[)" + players + "]}";
    }();
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"not JSON", "{\"version\":1,"},
        {"a list", "[]"},
        {"another version", R"({"version":2,"player":"","signed_in":false,"players":[]})"},
        {"a blank name", file(R"({"name":" ","scores":[],"achievements":[]})", "\"\"")},
        {"a name of 21 characters",
         file(R"({"name":"123456789012345678901","scores":[],"achievements":[]})", "\"\"")},
        {"a control character in a name",
         file(R"({"name":"A\nda","scores":[],"achievements":[]})", "\"\"")},
        {"a player twice", file(good_player + "," + good_player)},
        {"the one signed in not kept", file(good_player, "\"Grace\"")},
        {"a negative value",
         file(
             R"({"name":"Ada","scores":[{"leaderboard":"lb","value":-5,"at":"2026-12-23 10:00:00"}],"achievements":[]})")},
        {"a value past 64 bits",
         file(
             R"({"name":"Ada","scores":[{"leaderboard":"lb","value":18446744073709551615,"at":"2026-12-23 10:00:00"}],"achievements":[]})")},
        {"a value that is not whole",
         file(
             R"({"name":"Ada","scores":[{"leaderboard":"lb","value":5.5,"at":"2026-12-23 10:00:00"}],"achievements":[]})")},
        {"a moment that is no date",
         file(R"({"name":"Ada","scores":[],"achievements":[{"id":"a1","unlocked":"yesterday"}]})")},
        {"an id with a space",
         file(
             R"({"name":"Ada","scores":[],"achievements":[{"id":"a 1","unlocked":"2026-12-23 10:00:00"}]})")},
        {"an achievement twice",
         file(
             R"({"name":"Ada","scores":[],"achievements":[{"id":"a1","unlocked":"2026-12-23 10:00:00"},{"id":"a1","unlocked":"2026-12-23 10:00:00"}]})")},
        {"more players than kept", long_list},
        {"over 256 KiB", std::string(MAX_GAME_SERVICES_FILE + 1, ' ')},
    };
    for (const auto& c : cases) {
        const auto read = ParseGameServicesFile(c.text);
        EXPECT_FALSE(read) << c.what;
        EXPECT_FALSE(read || read.error().empty()) << c.what;
    }
    const auto good = ParseGameServicesFile(file(good_player));
    EXPECT_TRUE(good) << good.error();
}

TEST(ServicesFile, WhatIsInThePlaceOfTheFileDecidesHowItIsRead) {
    testing::TempFolder folder;
    const auto path = folder.Path() / GAME_SERVICES_FILE_NAME;
    using Status = GameServicesFileRead::Status;
    EXPECT_EQ(ReadGameServicesFile(path).status, Status::Missing);

    std::ofstream(path) << "{ damaged";
    EXPECT_EQ(ReadGameServicesFile(path).status, Status::Damaged);

    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    EXPECT_EQ(ReadGameServicesFile(path).status, Status::Unreadable) << "a folder";

    std::filesystem::remove(path);
    std::ofstream(folder.Path() / "elsewhere.json") << FormatGameServicesFile({});
    std::filesystem::create_symlink(folder.Path() / "elsewhere.json", path);
    EXPECT_EQ(ReadGameServicesFile(path).status, Status::Unreadable) << "a link is not followed";

    std::filesystem::remove(path);
    std::ofstream(path) << FormatGameServicesFile(WithBests({{"Ada", 5}}));
    const GameServicesFileRead good = ReadGameServicesFile(path);
    EXPECT_EQ(good.status, Status::Good);
    EXPECT_EQ(good.record.Find("Ada")->Score(BOARD)->value, 5);
}

}  // namespace
}  // namespace kestrune
