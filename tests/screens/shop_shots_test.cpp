// Pictures of the shop, the free-credits screen, the VIP screen and the VIP offer for a player
// without a rank, one of a middle rank and one of the top rank, on every review shape, for
// people to look at: written only when KESTRUNE_SHOTS_DIR names a folder.
#include <filesystem>

#include <gtest/gtest.h>

#include "tests/screens/shop_fixture.hpp"
#include "tests/support/review_shots.hpp"

namespace kestrune {
namespace {

TEST(ShopShots, OfEveryRankAndScreenShape) {
    const auto shots = testing::ShotsFolder();
    if (!shots) GTEST_SKIP() << "KESTRUNE_SHOTS_DIR not set";
    const struct {
        int32_t rank;
        int64_t vip;
    } players[] = {{0, 450}, {3, 21'750}, {6, 612'340}};
    for (const testing::ReviewShape& shape : testing::ReviewShapes(true)) {
        const std::filesystem::path out = testing::ShapeFolder(*shots, shape);
        for (const auto& player : players) {
            const std::string name = "shop_rank" + std::to_string(player.rank) + "_";
            SCOPED_TRACE(shape.name + " " + name);
            testing::ShopGame shop(
                {.credits = 1'234'567, .vip = player.vip, .is_hourly_ready = player.rank == 3},
                shape.options);
            Game& game = shop.game();
            ASSERT_EQ(game.Rank(), player.rank);
            const struct {
                const char* screen;
                void (Game::*show)();
            } screens[] = {{"shop", &Game::ShowShop},
                           {"free", &Game::ShowFree},
                           {"vip", &Game::ShowVIP},
                           {"vip_offer", &Game::ShowVIPPromotion}};
            for (const auto& screen : screens) {
                (game.*screen.show)();
                shop.Pass(std::chrono::seconds{1});  // the hourly countdown written
                shop.app().Wait(0.1);
                ASSERT_TRUE(shop.app().Screenshot(out / (name + screen.screen + ".png")));
                ASSERT_TRUE(shop.Close());
                ASSERT_EQ(shop.ShopView().ChildCount(), 0u);
            }
        }
    }
}

}  // namespace
}  // namespace kestrune
