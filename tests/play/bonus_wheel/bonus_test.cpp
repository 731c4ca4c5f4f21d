/*
 * Drives the bonus wheel through a stage in frames of 5 ms and checks where its cells rest and
 * when its callbacks run. The fixture builds a wheel of seven cells whose tick callback raises a
 * counter. A test then orders a turn with a length in seconds, the index of the value to stop on
 * and a callback for the end, and runs frames up to the moment it checks. Frames are the only
 * clock: 200 steps make one second.
 */
#include "play/bonus_wheel/bonus.hpp"

#include <array>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "play/reel/item.hpp"

namespace kestrune {
namespace {

constexpr std::int64_t STEP_NS = 5'000'000;  // one fixed step per frame keeps the counts exact

class BonusTest : public testing::Test {
  protected:
    BonusTest() {
        Element& element = stage.FindLayer("GameView")->AddChild({.name = "Bonus"});
        wheel = &element.AddComponent<Bonus>();
        wheel->InitBonus("bigbonus", VALUES, 6, [this] { ++ticks; });
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            stage.RunFrame(STEP_NS);
    }
    static constexpr std::array<std::int32_t, 7> VALUES{4, 8, 3, 6, 2, 10, 5};
    Stage stage;
    Bonus* wheel = nullptr;
    int ticks = 0;  // cells that wrapped
};

TEST_F(BonusTest, BuildsTheCellsFromTheShiftWithTheLastValueInTheCentre) {
    std::vector<int> order;
    for (int k = 0; k < 7; ++k)
        order.push_back(wheel->ItemAt(k)->GetIndex());
    // With a shift of 6, cell k holds value (k + 5) mod 7. Cell 1 therefore holds index 6, whose
    // value is 5, and stands in the centre.
    EXPECT_EQ(order, (std::vector<int>{5, 6, 0, 1, 2, 3, 4}));
    const Item& centre = *wheel->ItemAt(1);
    EXPECT_EQ(centre.GetElement().position.y, 0.0f);
    EXPECT_EQ(centre.GetType(), 5);
    EXPECT_EQ(centre.GetElement().name, "Bonus_6");
    EXPECT_TRUE(centre.isBonus);
    EXPECT_EQ(centre.GetElement().scale.x, 0.95f);
}

TEST_F(BonusTest, ATurnOrdersItsStopAfterTheDelayAndRestsOnTheDrawnValue) {
    int calls = 0;
    wheel->SpinBonus(2.0f, 5, [&] { ++calls; });
    // 39 steps are 0.195 s, just short of the delay; two more make 0.205 s.
    Steps(39);
    EXPECT_FALSE(wheel->IsSpinning());  // the first 0.2 s
    Steps(2);
    EXPECT_TRUE(wheel->IsSpinning());
    EXPECT_EQ(wheel->StopIndex(), -1);
    Steps(400);  // 2.2 s in: the stop is ordered
    EXPECT_EQ(wheel->StopIndex(), 5);
    Steps(4000);
    EXPECT_FALSE(wheel->IsSpinning());
    EXPECT_EQ(calls, 1);
    // Two seconds near full speed pass many cells, each wrapping with one tick; at rest none.
    EXPECT_GT(ticks, 7);
    const int ticks_at_rest = ticks;
    Steps(200);
    EXPECT_EQ(ticks, ticks_at_rest);
    // At rest the centre is cell 2, not cell 1 as after building. Index 5 was ordered, and
    // VALUES[5] is 10.
    const Item& centre = *wheel->ItemAt(2);
    EXPECT_EQ(centre.GetType(), 10);
    EXPECT_EQ(centre.GetElement().position.y, 0.0f);
    for (int k = 0; k < 7; ++k) {
        EXPECT_FLOAT_EQ(wheel->ItemAt(k)->GetElement().position.y, (k - 2) * 150.0f);
    }
    wheel->RunEffect(0);
    EXPECT_TRUE(wheel->ItemAt(2)->isRunningEffect);
}

TEST_F(BonusTest, ANewTurnEndsTheLitResultBeforeTheWheelMoves) {
    wheel->SpinBonus(0, 3, nullptr);
    Steps(2000);
    wheel->RunEffect(0);
    Item& lit = *wheel->ItemAt(2);
    ASSERT_TRUE(lit.isRunningEffect);
    wheel->SpinBonus(1, 4, nullptr);
    // 38 steps are 0.19 s, still within the delay, so the old result stays lit; three more pass
    // 0.2 s.
    Steps(38);
    EXPECT_TRUE(lit.isRunningEffect);
    Steps(3);
    EXPECT_FALSE(lit.isRunningEffect);
}

}  // namespace
}  // namespace kestrune
