/*
 * Drives a reel component on a real stage, one 5 ms frame at a time, and checks where its cells
 * rest and what it tells its listener. The fixture builds the stage, a recording listener and one
 * initialised reel; tests then order a spin, stop or slide and advance frames, since delays and
 * motion progress only as the stage runs. Each callback is logged with its frame number, so order
 * and timing can be checked afterwards. The last two tests work without the fixture: one covers
 * the number form of the report codes, the other a reel with no listener.
 */
#include "play/reel/reel.hpp"

#include <array>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "play/reel/item.hpp"

namespace kestrune {
namespace {

// Delays convert directly to frames: 0.5 s is 100 frames and 0.3 s is 60.
constexpr std::int64_t STEP_NS = 5'000'000;  // one fixed step per frame keeps the counts exact

struct Report {
    char kind;  // 'B' broke, 'S' stopped, 'A' adjusted
    ReelCode code;
    std::int64_t frame;
    // Equality includes the frame, so comparing whole reports also compares their timing.
    friend bool operator==(const Report&, const Report&) = default;
};

class RecordingListener : public ReelListener {
  public:
    explicit RecordingListener(const Stage& stage) : _stage(stage) {}
    void OnReelBroke(ReelCode code) override { Add('B', code); }
    void OnReelStopped(ReelCode code) override { Add('S', code); }
    void OnReelAdjusted(ReelCode code) override { Add('A', code); }
    std::vector<Report> reports;

  private:
    void Add(char kind, ReelCode code) { reports.push_back({kind, code, _stage.FrameCount()}); }
    const Stage& _stage;
};

// A reel of machine 1, reel 2 (code 12) on a strip of 22 codes 100 + index, so a cell's
// code tells its strip index.
class ReelTest : public testing::Test {
  protected:
    ReelTest() {
        std::iota(strip.begin(), strip.end(), 100);
        Element& element = stage.FindLayer("GameView")->AddChild({.name = "Reel_1_2"});
        reel = &element.AddComponent<Reel>();
        reel->InitReel(&listener, "deluxe", 1, 2, strip, 0);
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            stage.RunFrame(STEP_NS);
    }
    // Steps until the listener has `count` reports (or a limit); returns the steps taken.
    int StepsUntilReports(std::size_t count, int limit = 5000) {
        // The count is a total since the fixture was built, not a number of new reports: asking
        // for 1 and then 2 waits for one more. If the limit runs out the loop just ends, so
        // callers check the size before indexing.
        int steps = 0;
        while (listener.reports.size() < count && steps < limit) {
            Steps(1);
            ++steps;
        }
        return steps;
    }
    // List position 3 is the centre row at y = 0 and rows are 80 apart, so position 0 rests at
    // -240. With adjust +1 every cell sits 80 higher, which puts position 2 at y = 0.
    void ExpectCellsOnGrid(int adjust) {
        for (int k = 0; k < static_cast<int>(reel->ItemCount()); ++k) {
            EXPECT_FLOAT_EQ(reel->ItemAt(k)->GetElement().position.y, (k - 3 + adjust) * 80.0f)
                << "k=" << k;
        }
    }

    std::array<std::int32_t, 22> strip{};
    // Declared before the listener, which keeps a reference to it: members are destroyed in
    // reverse order, so the stage outlives the listener.
    Stage stage;
    RecordingListener listener{stage};
    Reel* reel = nullptr;
};

TEST_F(ReelTest, BuildsOneNamedCellPerStripEntryAroundTheShift) {
    ASSERT_EQ(reel->ItemCount(), 22u);
    EXPECT_EQ(reel->ShownIndex(0), 0);
    EXPECT_EQ(reel->ShownIndex(-1), 21);
    EXPECT_EQ(reel->ShownIndex(+1), 1);
    const Item& centre = *reel->ItemAt(3);
    EXPECT_EQ(centre.GetElement().name, "Reel_1_2_0");
    EXPECT_EQ(centre.GetType(), 100);
    EXPECT_EQ(centre.GetTheme(), "deluxe");
    EXPECT_FALSE(centre.isBonus);
    EXPECT_EQ(centre.GetElement().scale.x, 1.05f);
    // Three rows below the centre, the index wraps round the 22-entry strip: 0 - 3 + 22 = 19.
    EXPECT_EQ(reel->ItemAt(0)->GetElement().name, "Reel_1_2_19");
    ExpectCellsOnGrid(0);
}

TEST_F(ReelTest, AStopOrderReportsTheItemsLeftThenTheReelRestsOnIt) {
    reel->SpinReel(0);
    reel->StopReel(0.5f, 9);
    Steps(1);
    EXPECT_TRUE(reel->IsSpinning());
    StepsUntilReports(1);
    ASSERT_EQ(listener.reports.size(), 1u);
    const Report broke = listener.reports[0];
    EXPECT_EQ(broke.kind, 'B');
    EXPECT_EQ(broke.code.machine, 1);
    EXPECT_EQ(broke.code.reel, 2);
    EXPECT_GT(broke.code.steps, 0);
    EXPECT_NEAR(static_cast<double>(broke.frame), 100, 1);  // 0.5 s
    StepsUntilReports(2);
    ASSERT_EQ(listener.reports.size(), 2u);
    EXPECT_EQ(listener.reports[1].kind, 'S');
    EXPECT_EQ(listener.reports[1].code, (ReelCode{.machine = 1, .reel = 2}));
    EXPECT_FALSE(reel->IsSpinning());
    EXPECT_EQ(reel->ShownIndex(0), 9);
    // Position 3 is still the centre after the spin: the list order follows the cells as they
    // wrap, so positions name rows, not particular cells.
    EXPECT_EQ(reel->ItemAt(3)->GetIndex(), 9);
    ExpectCellsOnGrid(0);
}

// Ordering the index already in the centre leaves zero items to go, so the reel doesn't make a
// full turn of 22 first.
TEST_F(ReelTest, AStopOrderedOnTheCentreSlotStopsAtTheNextStep) {
    reel->SpinReel(0);
    Steps(3);  // still in the kick: the centre holds index 0
    reel->StopReel(0, 0);
    StepsUntilReports(2);
    ASSERT_EQ(listener.reports.size(), 2u);
    // The frame is copied from the report itself, so this checks only the kind and the code.
    EXPECT_EQ(listener.reports[0], (Report{'B', {1, 2, 0}, listener.reports[0].frame}));
    EXPECT_EQ(listener.reports[1].frame, listener.reports[0].frame + 1);
}

TEST_F(ReelTest, ANudgedReelSlidesAndThenPulsesTheSymbolNowInTheCentre) {
    reel->StartAdjust(+1);
    const int steps = StepsUntilReports(1);
    EXPECT_NEAR(steps, 60, 1);  // one row in 0.3 s
    EXPECT_EQ(listener.reports[0].kind, 'A');
    EXPECT_EQ(listener.reports[0].code, (ReelCode{.machine = 1, .reel = 2}));
    ExpectCellsOnGrid(+1);
    EXPECT_EQ(reel->ShownIndex(0), 21);  // one below the stop

    reel->RunEffect(0);
    // After a slide of +1 the centre row holds list position 3 - 1 = 2, so the pulse must land
    // there and not on position 3.
    Item& lit = *reel->ItemAt(2);
    EXPECT_TRUE(lit.isRunningEffect);
    EXPECT_EQ(lit.GetIndex(), 21);
    ASSERT_EQ(lit.GetElement().ChildCount(), 1u);
    EXPECT_EQ(lit.GetElement().Child(0).name, "Effect");
}

TEST_F(ReelTest, PulsesAndSlidesAreRefusedWhileTheReelSpins) {
    reel->SpinReel(0);
    Steps(10);
    reel->RunEffect(0);
    reel->StartAdjust(1);
    for (int k = 0; k < 22; ++k)
        EXPECT_FALSE(reel->ItemAt(k)->isRunningEffect);
    EXPECT_FALSE(reel->IsAdjusting());
}

TEST_F(ReelTest, StartingASpinEndsTheCentrePulse) {
    reel->RunEffect(0);
    // Held by reference because list positions can pass to other cells once the reel moves.
    Item& lit = *reel->ItemAt(3);
    reel->SpinReel(0.1f);
    // The 0.1 s delay is 20 frames: the pulse must survive the first 10 and be over after 22.
    Steps(10);
    EXPECT_TRUE(lit.isRunningEffect);
    Steps(12);
    EXPECT_FALSE(lit.isRunningEffect);
    EXPECT_FALSE(lit.coverImage);  // the lit copy no longer shows
    EXPECT_FALSE(lit.GetElement().Child(0).IsActiveSelf());
}

TEST_F(ReelTest, MovesOnlyOnWholeFixedSteps) {
    reel->SpinReel(0);
    Steps(2);  // the start sequence runs, then one step of the kick
    const float before = reel->ItemAt(3)->GetElement().position.y;
    // Proves the kick has begun; on a reel still at rest the next check would pass without showing
    // anything.
    ASSERT_GT(before, 0.0f);
    stage.RunFrame(4'000'000);  // shorter than a fixed step: no motion
    EXPECT_EQ(reel->ItemAt(3)->GetElement().position.y, before);
    stage.RunFrame(1'000'000);  // the step completes
    EXPECT_NE(reel->ItemAt(3)->GetElement().position.y, before);
}

TEST_F(ReelTest, HaltStopsAtOnceOnTheGridWithoutReports) {
    reel->SpinReel(0);
    reel->StopReel(0.3f, 5);
    // 40 frames are 0.2 s, so the halt comes while the 0.3 s stop order is still waiting.
    Steps(40);
    reel->HaltReel();
    ExpectCellsOnGrid(0);
    EXPECT_FALSE(reel->IsSpinning());
    Steps(200);  // the pending stop order still reports its break, but the reel stays put
    for (const Report& r : listener.reports)
        EXPECT_NE(r.kind, 'S');
    ExpectCellsOnGrid(0);
}

TEST_F(ReelTest, HidingTheScreenEndsThePendingStartAndStopOrders) {
    reel->SpinReel(0.2f);
    reel->StopReel(0.5f, 5);
    // After 0.01 s neither the 0.2 s start nor the 0.5 s stop is due. Hiding the parent drops
    // both, and showing it again doesn't revive them during the next 1.5 s.
    Steps(2);
    reel->GetElement().Parent()->SetActive(false);
    reel->GetElement().Parent()->SetActive(true);
    Steps(300);
    EXPECT_FALSE(reel->IsSpinning());
    EXPECT_TRUE(listener.reports.empty());
}

// The number is steps * 100 + machine * 10 + reel: 17 steps on machine 3, reel 2 give 1700 + 30 +
// 2 = 1732. With zero steps only the two low digits remain. Reading it back relies on machine and
// reel being single digits.
TEST(ReelCode, ReadsAndWritesTheNumberFormOfTheReports) {
    const struct {
        ReelCode code;
        std::int32_t value;
    } cases[] = {
        {{.machine = 0, .reel = 0}, 0},
        {{.machine = 1, .reel = 2}, 12},
        {{.machine = 3, .reel = 2, .steps = 17}, 1732},
        {{.machine = 0, .reel = 1, .steps = 40}, 4001},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.code.Value(), c.value);
        EXPECT_EQ(ReelCode::FromValue(c.value), c.code) << c.value;
    }
}

TEST(ReelWithoutController, MovesAndStopsButReportsNothing) {
    Stage stage;
    const std::array<std::int32_t, 3> strip{10, 20, 30};
    Element& element = stage.FindLayer("GameView")->AddChild({.name = "Reel_0_0"});
    Reel& reel = element.AddComponent<Reel>();
    // A null listener is allowed. The reel starts on index 2, so resting on 1 shows that it really
    // moved.
    reel.InitReel(nullptr, "triple", 0, 0, strip, 2);
    reel.SpinReel(0);
    reel.StopReel(0.2f, 1);
    for (int i = 0; i < 400; ++i)
        stage.RunFrame(STEP_NS);
    EXPECT_FALSE(reel.IsSpinning());
    EXPECT_EQ(reel.ShownIndex(0), 1);
}

}  // namespace
}  // namespace kestrune
