// Pictures of the desktop's game services' screens over the game (the sign-in dialog, the
// leaderboard of the folder's players and the achievements, some unlocked) on every review
// shape, for people to look at: written only when KESTRUNE_SHOTS_DIR names a folder.
#include <chrono>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/game_services/desktop_game_services.hpp"
#include "platform/game_services/services_record.hpp"
#include "platform/storage/durable_file.hpp"
#include "services/game_services/game_service_ids.hpp"
#include "session/game.hpp"
#include "tests/support/review_shots.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_game.hpp"

namespace kestrune {
namespace {

// Three players who played on this computer before, none signed in now; "Player Ada", the last
// one (so the sign-in dialog offers that name) and the one who signs in on the pictures, has two
// achievements already.
void WriteEarlierPlayers(const std::filesystem::path& folder) {
    using Ids = GameServiceIds;
    const ServiceMoment at = std::chrono::floor<std::chrono::seconds>(testing::Day(-3));
    GameServicesRecord record;
    const struct {
        const char* name;
        int64_t total;
    } players[] = {{"Nell Varga", 8'730'050}, {"Tomas Rii", 402'000}, {"Player Ada", 1'254'300}};
    for (const auto& player : players) {
        ASSERT_TRUE(SignIn(record, player.name));
        ServicePlayer* known = record.Find(player.name);
        ASSERT_NE(known, nullptr);
        RecordScore(*known, Ids::leaderboard_total_wins, player.total, at);
    }
    ServicePlayer* ada = record.Find("Player Ada");
    RecordUnlock(*ada, Ids::achievement_triple_cherry, at);
    RecordUnlock(*ada, Ids::achievement_triple_red_7, at + std::chrono::hours{5});
    SignOut(record);
    const std::string text = FormatGameServicesFile(record);
    WriteFileAtomically(folder / GAME_SERVICES_FILE_NAME,
                        {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

TEST(GameServicesShots, TheSignInTheLeaderboardAndTheAchievements) {
    const auto shots = testing::ShotsFolder();
    if (!shots) GTEST_SKIP() << "KESTRUNE_SHOTS_DIR not set";
    for (const testing::ReviewShape& shape : testing::ReviewShapes(true)) {
        SCOPED_TRACE(shape.name);
        const std::filesystem::path out = testing::ShapeFolder(*shots, shape);
        testing::TempFolder folder;
        WriteEarlierPlayers(folder.Path());
        testing::TestGame run(folder.Path(), shape.options);
        Game& game = run.Start();
        HeadlessApp& app = run.app();
        ASSERT_TRUE(run.CollectDaily());
        app.Wait(1);
        ASSERT_TRUE(app.TapName("RankingButton"));
        app.Frames(2);
        ASSERT_TRUE(app.Screenshot(out / "services_sign_in.png"));
        app.Key("Return");
        app.Frames(2);
        ASSERT_NE(run.game_services(), nullptr);
        ASSERT_TRUE(run.game_services()->IsAuthenticated());
        ASSERT_EQ(run.game_services()->Record().player, "Player Ada");
        ASSERT_TRUE(app.Screenshot(out / "services_leaderboard.png"));
        app.Key("Escape");
        game.ShowInfo(*game.mainView);
        app.Frames(2);
        ASSERT_TRUE(app.TapName("AcievementsText"));
        app.Frames(2);
        ASSERT_TRUE(app.Screenshot(out / "services_achievements.png"));
        ASSERT_TRUE(app.TapName("CloseServices"));
    }
}

}  // namespace
}  // namespace kestrune
