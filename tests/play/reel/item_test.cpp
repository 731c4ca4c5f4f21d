#include "play/reel/item.hpp"

#include <gtest/gtest.h>

#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"

namespace kestrune {
namespace {

// A cell's pulse runs on the frame time: 60 frames a second here.
class ItemTest : public testing::Test {
  protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            stage.RunFrame(16'666'667);
    }
    Stage stage;
    Element& cell =
        stage.FindLayer("GameView")->AddChild({.name = "Cell", .scale = {1.05f, 1.05f}});
    Item& item = cell.AddComponent<Item>();
};

TEST_F(ItemTest, OnePulseSwellsTheCellAndEndsAfterHalfASecond) {
    item.SetItem("deluxe", 4, 30, false);
    EXPECT_EQ(item.LitSpritePath(), "Images/theme_deluxe/item_30_on");
    item.RunEffect(1);
    Frames(15);  // 0.25 s: the top of the pulse
    EXPECT_NEAR(cell.scale.x, 1.10f, 0.002f);
    EXPECT_NEAR(item.coverImage->color.a, 0.7f, 0.01f);
    Frames(17);
    EXPECT_FALSE(item.isRunningEffect);
    EXPECT_EQ(cell.scale.x, 1.05f);
    EXPECT_FALSE(item.coverImage);
    ASSERT_EQ(cell.ChildCount(), 1u);
    EXPECT_FALSE(cell.Child(0).IsActiveSelf());  // the lit copy no longer shows
}

TEST_F(ItemTest, APulseOfZeroPeriodsRunsUntilStopped) {
    item.SetItem("bigbonus", 5, 10, true);
    EXPECT_EQ(item.LitSpritePath(), "Images/theme_bigbonus/bonus_10_on");
    item.RunEffect(0);
    Frames(600);
    EXPECT_TRUE(item.isRunningEffect);
    item.StopEffect();
    EXPECT_FALSE(item.isRunningEffect);
    EXPECT_EQ(cell.scale.x, 1.05f);
}

TEST_F(ItemTest, RestartingAPulseStartsAfreshFromTheRestingScale) {
    item.RunEffect(0);
    Frames(10);
    ASSERT_GT(cell.scale.x, 1.05f);
    item.RunEffect(1);
    EXPECT_EQ(item.scale_base, 1.05f);
    EXPECT_EQ(item.timerEffect, 0.0f);
    EXPECT_EQ(cell.ChildCount(), 1u);  // one lit copy, shown again
    EXPECT_TRUE(cell.Child(0).IsActiveSelf());
    EXPECT_EQ(item.coverImage->color.a, 0.0f);  // and faded in afresh
    item.StopEffect();
    item.StopEffect();  // not pulsing: changes nothing
    EXPECT_EQ(cell.scale.x, 1.05f);
}

}  // namespace
}  // namespace kestrune
