// Pictures of the sandbox store's sheet for review on every review shape, written only when
// KESTRUNE_SHOTS_DIR names a folder: over the lobby, over a machine, over a message on the shop
// layer and over the shop, and what follows a purchase.
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/theme.hpp"
#include "tests/services/purchases/purchase_run.hpp"
#include "tests/support/review_shots.hpp"
#include "tests/support/temp_folder.hpp"

namespace kestrune {
namespace {

TEST(PurchaseShots, TheStoresSheetOverTheGame) {
    const auto shots = testing::ShotsFolder();
    if (!shots) GTEST_SKIP() << "KESTRUNE_SHOTS_DIR not set";
    for (const testing::ReviewShape& shape : testing::ReviewShapes(true)) {
        SCOPED_TRACE(shape.name);
        const std::filesystem::path out = testing::ShapeFolder(*shots, shape);
        testing::TempFolder folder;
        testing::PurchaseRunOptions options{.store = {.mode = StoreMode::Ask}};
        options.game = shape.options;
        testing::PurchaseRun run(folder.Path(), options);
        ASSERT_TRUE(run.UntilReady());
        Game& game = run.game();
        run.app().Wait(8);
        game.PurchaseProduct(std::string(PREFIX) + "4");
        run.app().Wait(0.5);
        ASSERT_TRUE(run.app().Screenshot(out / "store_over_lobby.png"));
        ASSERT_TRUE(run.app().Key("Return"));
        run.app().Wait(0.5);
        ASSERT_TRUE(run.app().Screenshot(out / "store_purchase_completed.png"));
        ASSERT_TRUE(run.Press("Purchase Completed!", "Ok"));
        run.app().Wait(0.5);
        ASSERT_TRUE(run.app().Screenshot(out / "store_rank_up.png"));
        ASSERT_TRUE(run.Press("VIP RANK UP!", "Cancel"));

        game.StartGame(Theme::bigbonus);
        run.app().Wait(2);
        game.PurchaseProduct(std::string(PREFIX) + "6");
        run.app().Wait(0.5);
        ASSERT_TRUE(run.app().Screenshot(out / "store_over_machine.png"));
        ASSERT_TRUE(run.app().Key("Escape"));
        run.app().Wait(0.5);
        ASSERT_TRUE(run.app().Screenshot(out / "store_purchase_cancelled.png"));
        // A second purchase asked over the message on the shop layer.
        game.PurchaseProduct(std::string(PREFIX) + "1");
        run.app().Wait(0.5);
        ASSERT_TRUE(run.app().Screenshot(out / "store_over_message.png"));
        ASSERT_TRUE(run.app().Key("Escape"));
        run.app().Wait(0.5);
        ASSERT_TRUE(run.Press("Purchase Failed", "Ok"));
        // Over the shop, as a player buys from it.
        game.ShowShop();
        run.app().Wait(0.5);
        game.PurchaseProduct(std::string(PREFIX) + "5");
        run.app().Wait(0.5);
        ASSERT_TRUE(run.app().Screenshot(out / "store_over_shop.png"));
        ASSERT_TRUE(run.app().Key("Return"));
        run.app().Wait(0.5);
        ASSERT_TRUE(run.app().Screenshot(out / "store_shop_after_purchase.png"));
    }
}

}  // namespace
}  // namespace kestrune
