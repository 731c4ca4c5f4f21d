// The game and its game-services server end to end: two players, each on a data folder of
// their own, sign in and play headless against one server; both are on its board in the order
// of their totals, and each one's achievements are theirs.
#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "tests/server/services_process.hpp"
#include "tests/server/store_backend.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"

namespace kestrune {
namespace {

using nlohmann::json;
using testing::Backend;
using testing::ServicesProcess;
using testing::StoreBackend;
using testing::TempFolder;

struct Player {
    std::string name;
    int seed;
    int auto_spin_seconds;
};

// The first session: the daily bonus collected, the sign-in from the ranking button, a machine
// opened and auto-spin left running, then the board once the server has every report.
std::string FirstSession(const Player& player) {
    std::string script = "wait 8\ntap-name Collect\nwait 2\ntap-name RankingButton\nwait 0.3\n";
    for (int i = 0; i < 8; ++i)
        script += "key Backspace\n";
    script += "type " + player.name + "\nkey Return\nwait-for LeaderboardNote 20\n";
    script += "key Escape\nwait 0.5\nkey Return\nwait 2\nhold SpinButton 1.6\n";
    script +=
        "wait " + std::to_string(player.auto_spin_seconds) + "\ntap-name SpinButton\nwait 6\n";
    script += "tap-name LobbyButton\nwait 2\ntap-name RankingButton\n";
    script += "wait-for LeaderboardNote 20\n";
    return script;
}

// The next start: signed in without a dialog, the achievements screen as the server has it.
std::string NextSession(const std::filesystem::path& dump) {
    return "wait 6\ntap-name Settings\nwait 0.5\ntap-name AcievementsText\n"
           "wait-for Achievements 20\nwait 1\ndump " +
           dump.string() + "\n";
}

void Write(const std::filesystem::path& path, std::string_view text) {
    std::ofstream(path) << text;
}

std::string Read(const std::filesystem::path& path) {
    const auto bytes = testing::ReadBytes(path);
    return {bytes.begin(), bytes.end()};
}

// "WinAll = N" of the player's stored keys, as the state tool shows them.
int64_t WinAll(const std::filesystem::path& folder) {
    const auto shown = testing::RunProgram(KESTRUNE_STATE_PROGRAM, {"show", "--data-dir", folder});
    std::smatch match;
    static const std::regex WIN_ALL(R"(WinAll = (\d+))");
    if (!std::regex_search(shown.out, match, WIN_ALL)) return -1;
    return std::stoll(match[1]);
}

// The ids of the achievements the player's game reported and the server acknowledged.
std::set<std::string> Acknowledged(const std::filesystem::path& folder) {
    const json record = json::parse(Read(folder / "game_services_remote.json"), nullptr, false);
    std::set<std::string> ids;
    if (record.is_discarded()) return ids;
    for (const json& unlock : record.value("unlocked", json::array()))
        ids.insert(unlock.value("id", ""));
    return ids;
}

// How many elements of a dumped tree have that name.
int CountNamed(const json& node, std::string_view name) {
    if (!node.is_object()) return 0;
    int count = node.value("name", "") == name ? 1 : 0;
    for (const json& child : node.value("children", json::array()))
        count += CountNamed(child, name);
    return count;
}

class TwoPlayersTest : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        if (const std::string why = backend.SkipReason(); !why.empty()) GTEST_SKIP() << why;
    }
    StoreBackend backend{GetParam()};
};

TEST_P(TwoPlayersTest, BothAreOnTheBoardInOrderWithTheirOwnAchievements) {
    ServicesProcess server({"--database", backend.Address(), "--rate-per-address", "100000",
                            "--rate-per-account", "100000"});
    ASSERT_FALSE(server.Url().empty()) << server.Log();
    const std::vector<Player> players = {{"Ana", 3, 60}, {"Bo Svensson", 5, 240}};
    TempFolder work;
    const std::vector<std::string> environment = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    std::vector<int64_t> totals;
    std::vector<std::set<std::string>> unlocked;
    for (const Player& player : players) {
        const auto folder = work / player.name;
        const auto scripts = work / (player.name + " scripts");
        std::filesystem::create_directories(scripts);
        Write(scripts / "first.txt", FirstSession(player));
        Write(scripts / "next.txt", NextSession(scripts / "achievements.json"));
        const std::vector<std::string> common = {
            "--headless", "--seed", std::to_string(player.seed), "--ads",     "nofill",
            "--data-dir", folder,   "--services-server",         server.Url()};
        auto first = common;
        first.insert(first.end(), {"--script", (scripts / "first.txt").string()});
        const auto played =
            testing::RunProgram(KESTRUNE_PROGRAM, first, environment, std::chrono::seconds(120));
        ASSERT_EQ(played.status, 0) << player.name << ": " << played.err;
        totals.push_back(WinAll(folder));
        EXPECT_GT(totals.back(), 0) << player.name << " won nothing";

        // What the game was told its own reports unlocked, then what the server shows it.
        const std::set<std::string> reported = Acknowledged(folder);
        auto next = common;
        next.insert(next.end(), {"--script", (scripts / "next.txt").string()});
        const auto again =
            testing::RunProgram(KESTRUNE_PROGRAM, next, environment, std::chrono::seconds(120));
        ASSERT_EQ(again.status, 0) << player.name << ": " << again.err;
        const json screen = json::parse(Read(scripts / "achievements.json"), nullptr, false);
        EXPECT_EQ(Acknowledged(folder), reported) << player.name;
        EXPECT_EQ(CountNamed(screen, "Unlocked"), static_cast<int>(reported.size())) << player.name;
        unlocked.push_back(reported);
    }

    httplib::Client client("127.0.0.1", server.Port());
    const auto board = client.Get("/v1/leaderboard");
    ASSERT_TRUE(board);
    const json rows = json::parse(board->body)["rows"];
    ASSERT_EQ(rows.size(), 2u) << board->body;
    const bool is_bo_first = totals[1] > totals[0];
    EXPECT_EQ(rows[0]["player"], players[is_bo_first ? 1 : 0].name);
    EXPECT_EQ(rows[0]["value"], totals[is_bo_first ? 1 : 0]);
    EXPECT_EQ(rows[1]["player"], players[is_bo_first ? 0 : 1].name);
    EXPECT_EQ(rows[1]["value"], totals[is_bo_first ? 0 : 1]);
    // Bo's long session unlocks something; nothing of his is Ana's unless she won it too.
    EXPECT_FALSE(unlocked[1].empty());
    EXPECT_NE(unlocked[0], unlocked[1]);
}

INSTANTIATE_TEST_SUITE_P(Databases, TwoPlayersTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         testing::BackendName);

}  // namespace
}  // namespace kestrune
