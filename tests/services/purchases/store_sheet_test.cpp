// The sandbox store's sheet: what it shows, where, and that it stays the one answer of its
// question whatever else comes on the top layer.
#include "services/purchases/store_sheet.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/app/headless_app.hpp"
#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "tests/services/purchases/purchase_run.hpp"
#include "tests/support/review_shots.hpp"

namespace kestrune {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Each test opens a StoreSheet over a HeadlessApp with this question and judges it by the element
// tree on the stage. The first two pass no callback and look only at texts and rectangles. The
// last collects the sheet's answers and the keys that get through to the game in two lists, whose
// order and length show that one question gives one answer.
const PurchaseQuestion PACK_2{.product_id = "com.brindlecap.kestrune.iap.coins2",
                              .title = "Coin Pack 2",
                              .description = "45,000 credits",
                              .price_text = "$ 4.99"};

TEST(StoreSheet, ShowsTheProductItsCreditsItsPriceAndThatNothingIsCharged) {
    HeadlessApp app;
    StoreSheet sheet(app.GetApp());
    sheet.Ask(PACK_2, nullptr);
    app.Frames(1);
    const Element* shown = app.GetStage().Root().Find("StoreSheet");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(testing::TextOf(shown, "StoreProduct"), "Coin Pack 2");
    EXPECT_EQ(testing::TextOf(shown, "StoreCredits"), "45,000 credits");
    EXPECT_EQ(testing::TextOf(shown, "StorePrice"), "$ 4.99");
    EXPECT_THAT(testing::TextOf(shown, "StoreNotice"), HasSubstr("No real money is charged."));
    EXPECT_EQ(testing::TextOf(shown, "Ok"), "Buy");
    EXPECT_EQ(testing::TextOf(shown, "Cancel"), "Cancel");
}

TEST(StoreSheet, LiesInTheSafeAreaOnEveryScreenShape) {
    for (const testing::ReviewShape& shape : testing::UprightShapes()) {
        // Only these three fields come from the shape; the rest keep the AppOptions defaults. App
        // and sheet are built anew for each shape, so no layout carries over.
        AppOptions options;
        options.screen = shape.options.screen;
        options.safe = shape.options.safe;
        options.dpi = shape.options.dpi;
        HeadlessApp app(options);
        StoreSheet sheet(app.GetApp());
        sheet.Ask(PACK_2, nullptr);
        const ScreenGeometry& geometry = app.GetApp().Geometry();
        SCOPED_TRACE(std::to_string(geometry.WIN_SIZE.x) + " x " +
                     std::to_string(geometry.WIN_SIZE.y));
        const Element* panel = app.GetStage().Root().Find("StorePanel");
        ASSERT_NE(panel, nullptr);
        const Rect r = panel->WorldRect();
        // SAFE_POSITION is the area's centre and y grows upwards, so the lower edge is half a
        // height below it: a centre at 10 with a height of 100 gives -40.
        const float safe_bottom = geometry.SAFE_POSITION.y - geometry.SAFE_SIZE.y / 2;
        EXPECT_NEAR(r.y, safe_bottom, 0.5f);
        EXPECT_NEAR(r.width, geometry.SAFE_SIZE.x, 0.5f);
        for (const char* button : {"StoreBuy", "StoreCancel"}) {
            const Rect b = panel->Find(button)->WorldRect();
            EXPECT_GE(b.x, r.x) << button;
            EXPECT_LE(b.x + b.width, r.x + r.width) << button;
            // With y growing upwards this keeps the button from hanging below the panel; its upper
            // edge is not compared.
            EXPECT_GE(b.y, r.y) << button;
        }
    }
}

TEST(StoreSheet, StaysInFrontAndHasTheKeysTillItIsAnsweredOnce) {
    HeadlessApp app;
    StoreSheet sheet(app.GetApp());
    std::vector<bool> answers;
    std::vector<SDL_Keycode> game_keys;
    app.GetApp().on_key = [&game_keys](SDL_Keycode key) { game_keys.push_back(key); };
    sheet.Ask(PACK_2, [&answers](bool is_confirmed) { answers.push_back(is_confirmed); });
    // A layer the stage is given afterwards, as a service over the game makes its own.
    Element& root = app.GetStage().Root();
    root.AddChild({.name = "LaterView"});
    // The order is read only after a frame has run with the new layer in place; the last child is
    // the one in front.
    app.Frames(1);
    EXPECT_EQ(root.Child(root.ChildCount() - 1).name, "StoreView");

    // Space answers nothing, yet the sheet still keeps it from the game.
    ASSERT_TRUE(app.Key("Space"));
    EXPECT_TRUE(game_keys.empty()) << "no key reaches the game under the sheet";
    EXPECT_TRUE(sheet.IsOpen());
    ASSERT_TRUE(app.Key("Keypad Enter"));
    EXPECT_FALSE(sheet.IsOpen());
    ASSERT_TRUE(app.Key("Escape"));
    EXPECT_THAT(game_keys, ElementsAre(SDLK_ESCAPE)) << "the keys are the game's again";
    // The question was already confirmed by Keypad Enter, so this late cancel must add nothing to
    // the list.
    sheet.Answer(false);
    EXPECT_THAT(answers, ElementsAre(true));

    // Taken away by anything else, the question is answered as cancelled.
    answers.clear();
    sheet.Ask(PACK_2, [&answers](bool is_confirmed) { answers.push_back(is_confirmed); });
    // No frame runs before the checks, so the cancel has to be reported during Destroy itself.
    root.Find("StoreSheet")->Destroy();
    EXPECT_FALSE(sheet.IsOpen());
    EXPECT_THAT(answers, ElementsAre(false));
    // Drops the earlier Escape, so that the list holds Return alone.
    game_keys.clear();
    ASSERT_TRUE(app.Key("Return"));
    EXPECT_THAT(game_keys, ElementsAre(SDLK_RETURN));
}

}  // namespace
}  // namespace kestrune
