// Pictures of the sandbox store's sheet for review, written to $KESTRUNE_SHOTS_DIR: over the
// lobby, over a machine, over a message on the shop layer and over the shop, on a phone and on
// a phone with a top inset, and what follows a purchase.
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/theme.hpp"
#include "tests/services/purchases/purchase_run.hpp"
#include "tests/support/temp_folder.hpp"

namespace kestrune {
namespace {

struct Shape {
    const char* name;
    Vec2 pixels;
    std::optional<Rect> safe;
    float dpi;
};

TEST(PurchaseShots, TheStoresSheetOverTheGame) {
    const char* dir = std::getenv("KESTRUNE_SHOTS_DIR");
    if (dir == nullptr || dir[0] == '\0') GTEST_SKIP() << "KESTRUNE_SHOTS_DIR not set";
    const std::filesystem::path out(dir);
    const Shape shapes[] = {
        {"phone_1080x1920", {1080, 1920}, std::nullopt, 420},
        {"inset_1080x2340", {1080, 2340}, Rect{0, 0, 1080, 2240}, 420},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const std::string name(shape.name);
        testing::TempFolder folder;
        testing::PurchaseRunOptions options{.store = {.mode = StoreMode::Ask}};
        options.game.screen = shape.pixels;
        options.game.safe = shape.safe;
        options.game.dpi = shape.dpi;
        testing::PurchaseRun run(folder.Path(), options);
        ASSERT_TRUE(run.UntilReady());
        Game& game = run.game();
        run.app().Wait(8);
        game.PurchaseProduct(std::string(PREFIX) + "4");
        run.app().Wait(0.5);
        ASSERT_TRUE(run.app().Screenshot(out / (name + "_store_over_lobby.png")));
        ASSERT_TRUE(run.app().Key("Return"));
        run.app().Wait(0.5);
        ASSERT_TRUE(run.app().Screenshot(out / (name + "_purchase_completed.png")));
        ASSERT_TRUE(run.Press("Purchase Completed!", "Ok"));
        run.app().Wait(0.5);
        ASSERT_TRUE(run.app().Screenshot(out / (name + "_rank_up.png")));
        ASSERT_TRUE(run.Press("VIP RANK UP!", "Cancel"));

        game.StartGame(Theme::bigbonus);
        run.app().Wait(2);
        game.PurchaseProduct(std::string(PREFIX) + "6");
        run.app().Wait(0.5);
        ASSERT_TRUE(run.app().Screenshot(out / (name + "_store_over_machine.png")));
        ASSERT_TRUE(run.app().Key("Escape"));
        run.app().Wait(0.5);
        ASSERT_TRUE(run.app().Screenshot(out / (name + "_purchase_cancelled.png")));
        // A second purchase asked over the message on the shop layer.
        game.PurchaseProduct(std::string(PREFIX) + "1");
        run.app().Wait(0.5);
        ASSERT_TRUE(run.app().Screenshot(out / (name + "_store_over_message.png")));
        ASSERT_TRUE(run.app().Key("Escape"));
        run.app().Wait(0.5);
        ASSERT_TRUE(run.Press("Purchase Failed", "Ok"));
        // Over the shop, as a player buys from it.
        game.ShowShop();
        run.app().Wait(0.5);
        game.PurchaseProduct(std::string(PREFIX) + "5");
        run.app().Wait(0.5);
        ASSERT_TRUE(run.app().Screenshot(out / (name + "_store_over_shop.png")));
        ASSERT_TRUE(run.app().Key("Return"));
        run.app().Wait(0.5);
        ASSERT_TRUE(run.app().Screenshot(out / (name + "_shop_after_purchase.png")));
    }
}

}  // namespace
}  // namespace kestrune
