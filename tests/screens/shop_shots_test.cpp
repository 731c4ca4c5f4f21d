// Pictures of the shop, the free-credits screen, the VIP screen and the VIP offer for a player
// without a rank, one of a middle rank and one of the top rank, on a phone and on a phone with
// an inset, for people to look at: written only when KESTRUNE_SHOTS_DIR names a folder.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "tests/screens/shop_fixture.hpp"

namespace kestrune {
namespace {

struct Shape {
    const char* name;
    Vec2 pixels;
    std::optional<Rect> safe;
};

TEST(ShopShots, OfEveryRankAndScreenShape) {
    const char* dir = std::getenv("KESTRUNE_SHOTS_DIR");
    if (dir == nullptr || dir[0] == '\0') GTEST_SKIP() << "KESTRUNE_SHOTS_DIR not set";
    const std::filesystem::path out(dir);
    const Shape shapes[] = {
        {"phone_1080x1920", {1080, 1920}, std::nullopt},
        {"inset_1080x2340", {1080, 2340}, Rect{0, 0, 1080, 2240}},
    };
    const struct {
        int32_t rank;
        int64_t vip;
    } players[] = {{0, 450}, {3, 21'750}, {6, 612'340}};
    for (const Shape& shape : shapes) {
        for (const auto& player : players) {
            const std::string name =
                std::string(shape.name) + "_rank" + std::to_string(player.rank) + "_";
            SCOPED_TRACE(name);
            testing::ShopGame shop(
                {.credits = 1'234'567, .vip = player.vip, .is_hourly_ready = player.rank == 3},
                {.screen = shape.pixels, .safe = shape.safe, .dpi = 420});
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
