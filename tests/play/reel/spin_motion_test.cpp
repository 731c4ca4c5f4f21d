#include "play/reel/spin_motion.hpp"

#include <numeric>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

namespace kestrune {
namespace {

constexpr float DT = 0.005f;

SpinRules WheelRules() {
    return {.item_height = 150.0f,
            .full_speed = 1500.0f,
            .full_accel = 3000.0f,
            .slow_speed = 100.0f,
            .slow_accel = 1500.0f,
            .slow_distance = 4,
            .kick_speed = -600.0f,
            .centre = 2,
            .wrap_at = -450.0f,
            .slide_speed = 0.0f};
}

// A strip of n entries laid out as a reel builds it: list position k holds strip index
// (shift - 3 + n + k) mod n, so the centre row shows `shift`.
SpinMotion RestingReel(int n, int shift) {
    std::vector<int> order(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k)
        order[static_cast<std::size_t>(k)] = (shift - 3 + n + k) % n;
    return SpinMotion(SpinRules{}, order);
}

// Runs steps until `event` or `limit` steps; returns the number of steps taken (1-based), or
// -1 when it never came.
int StepsUntil(SpinMotion& motion, SpinEvent event, int limit = 20000) {
    for (int step = 1; step <= limit; ++step) {
        if (motion.Step(DT) == event) return step;
    }
    return -1;
}

void ExpectOnGrid(const SpinMotion& motion, int adjust) {
    for (int k = 0; k < static_cast<int>(motion.Size()); ++k) {
        EXPECT_FLOAT_EQ(motion.YAt(k), static_cast<float>(k - 3 + adjust) * 80.0f) << "k=" << k;
    }
}

TEST(SpinMotion, ABuiltReelShowsItsShiftInTheCentreAndItsNeighboursAround) {
    const SpinMotion reel = RestingReel(22, 0);
    EXPECT_EQ(reel.StripIndexAt(3), 0);   // centre row, offset 0
    EXPECT_EQ(reel.StripIndexAt(2), 21);  // row below, offset -80
    EXPECT_EQ(reel.StripIndexAt(4), 1);   // row above, offset +80
    ExpectOnGrid(reel, 0);
    EXPECT_FALSE(reel.IsSpinning());
    EXPECT_FALSE(reel.IsAdjusting());
}

TEST(SpinMotion, AReelWithNoStopReachesFullSpeedAndWrapsOneItemEvery30Milliseconds) {
    SpinMotion reel = RestingReel(30, 5);
    reel.Kick();
    EXPECT_FLOAT_EQ(reel.Speed(), -600.0f);
    // The kick and the climb to full speed: (600 + 2666.67) / 26.67 per step, about 123 steps.
    for (int step = 0; step < 200; ++step)
        reel.Step(DT);
    EXPECT_FLOAT_EQ(reel.Speed(), 2666.6667f);

    int wraps = 0;
    for (int step = 0; step < 1200; ++step) {  // 6 s at full speed
        if (reel.Step(DT) == SpinEvent::Wrapped) ++wraps;
    }
    EXPECT_NEAR(wraps, 200, 1);  // 6 s / 0.03 s
    EXPECT_TRUE(reel.IsSpinning());
}

TEST(SpinMotion, TheKickMovesTheItemsUpBeforeTheyFall) {
    SpinMotion reel = RestingReel(22, 0);
    reel.Kick();
    reel.Step(DT);
    EXPECT_GT(reel.YAt(3), 0.0f);
    EXPECT_EQ(reel.StripIndexAt(3), 0);  // the lowest item sits above the wrap line again
}

struct StopCase {
    const char* name;
    int shift;
    int stop;
    int order_after_steps;  // 0: ordered before the kick's first step
    friend void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }
};

class SpinMotionStop : public testing::TestWithParam<StopCase> {};

TEST_P(SpinMotionStop, TheReelSnapsToTheGridWithTheOrderedIndexInTheCentre) {
    const StopCase& c = GetParam();
    SpinMotion reel = RestingReel(22, c.shift);
    reel.Kick();
    for (int step = 0; step < c.order_after_steps; ++step)
        reel.Step(DT);
    reel.OrderStop(c.stop);
    ASSERT_GT(StepsUntil(reel, SpinEvent::Stopped), 0);
    EXPECT_EQ(reel.StripIndexAt(3), c.stop);
    ExpectOnGrid(reel, 0);
    EXPECT_FALSE(reel.IsSpinning());
    EXPECT_EQ(reel.Stop(), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, SpinMotionStop,
    testing::Values(StopCase{"DuringTheKick", 0, 7, 3}, StopCase{"AtFullSpeed", 4, 3, 400},
                    StopCase{"OnTheNextIndex", 4, 5, 400}, StopCase{"AcrossTheSeam", 20, 1, 250},
                    StopCase{"AtTheStart", 10, 15, 0}),
    [](const testing::TestParamInfo<StopCase>& param) { return std::string(param.param.name); });

TEST(SpinMotion, AStopAlreadyInTheCentreTakesEffectOnTheNextStep) {
    SpinMotion reel = RestingReel(22, 9);
    reel.Kick();
    reel.OrderStop(9);
    EXPECT_EQ(reel.Distance(), 0);
    EXPECT_EQ(reel.Step(DT), SpinEvent::Stopped);
    ExpectOnGrid(reel, 0);
}

TEST(SpinMotion, TheReelCrawlsOverItsLastTwoItems) {
    SpinMotion reel = RestingReel(30, 0);
    reel.Kick();
    for (int step = 0; step < 300; ++step)
        reel.Step(DT);
    reel.OrderStop(reel.StripIndexAt(3) + 3);
    float lowest_speed = reel.Speed();
    while (reel.Step(DT) != SpinEvent::Stopped) {
        if (reel.Distance() <= 2) lowest_speed = std::min(lowest_speed, reel.Speed());
    }
    EXPECT_LT(lowest_speed, 2666.6667f - 200.0f);  // about a dozen steps of braking
}

struct SlideCase {
    int adjust;
    int centre_offset;  // strip index in the centre after the slide, relative to the stop
    friend void PrintTo(const SlideCase& c, std::ostream* out) { *out << "by " << c.adjust; }
};

class SpinMotionSlide : public testing::TestWithParam<SlideCase> {};

TEST_P(SpinMotionSlide, ASlideMovesEveryItemOneRowIn300Milliseconds) {
    const SlideCase& c = GetParam();
    SpinMotion reel = RestingReel(22, 8);
    ASSERT_TRUE(reel.StartAdjust(c.adjust));
    const int steps = StepsUntil(reel, SpinEvent::Adjusted);
    EXPECT_NEAR(steps, 60, 1);  // 0.3 s
    ExpectOnGrid(reel, c.adjust);
    EXPECT_EQ(reel.StripIndexAt(3 - c.adjust), 8 + c.centre_offset);
    EXPECT_FALSE(reel.IsAdjusting());
    EXPECT_EQ(reel.Adjust(), c.adjust);
}

INSTANTIATE_TEST_SUITE_P(Slides, SpinMotionSlide,
                         testing::Values(SlideCase{+1, -1}, SlideCase{-1, +1}));

TEST(SpinMotion, TheNextSpinAfterASlideStopsBackOnTheUnslidGrid) {
    SpinMotion reel = RestingReel(22, 8);
    reel.StartAdjust(+1);
    StepsUntil(reel, SpinEvent::Adjusted);
    reel.Kick();
    reel.OrderStop(12);
    StepsUntil(reel, SpinEvent::Stopped);
    EXPECT_EQ(reel.Adjust(), 0);
    EXPECT_EQ(reel.StripIndexAt(3), 12);
    ExpectOnGrid(reel, 0);
}

TEST(SpinMotion, ASlideIsRefusedWhileSpinning) {
    SpinMotion reel = RestingReel(22, 0);
    reel.Kick();
    EXPECT_FALSE(reel.StartAdjust(1));
    EXPECT_FALSE(reel.IsAdjusting());
}

TEST(SpinMotion, HaltOnARestingReelMovesNothingAndClearsBothFlags) {
    SpinMotion reel = RestingReel(22, 8);
    reel.StartAdjust(+1);
    StepsUntil(reel, SpinEvent::Adjusted);
    reel.Halt();
    ExpectOnGrid(reel, +1);  // at rest: no snap back
    EXPECT_FALSE(reel.IsSpinning());
    EXPECT_FALSE(reel.IsAdjusting());
}

TEST(SpinMotion, HaltWhileSpinningSnapsToTheGridAndForgetsTheStop) {
    SpinMotion reel = RestingReel(22, 8);
    reel.Kick();
    for (int step = 0; step < 137; ++step)
        reel.Step(DT);
    reel.OrderStop(3);
    reel.Halt();
    ExpectOnGrid(reel, 0);
    EXPECT_EQ(reel.Stop(), -1);
    EXPECT_FALSE(reel.IsSpinning());
    EXPECT_EQ(reel.Step(DT), SpinEvent::None);
}

TEST(SpinMotion, TheWheelRestsWithTheOrderedIndexInItsCentreAndTicksOncePerWrap) {
    // Seven values built from shift 6: list positions hold indexes 5, 6, 0, 1, 2, 3, 4.
    SpinMotion wheel(WheelRules(), {5, 6, 0, 1, 2, 3, 4});
    EXPECT_EQ(wheel.StripIndexAt(2), 0);
    EXPECT_FLOAT_EQ(wheel.YAt(2), 0.0f);
    EXPECT_FLOAT_EQ(wheel.YAt(0), -300.0f);

    wheel.Kick();
    int wraps = 0;
    for (int step = 0; step < 600; ++step)
        wraps += wheel.Step(DT) == SpinEvent::Wrapped;
    wheel.OrderStop(5);
    for (;;) {
        const SpinEvent event = wheel.Step(DT);
        if (event == SpinEvent::Stopped) break;
        wraps += event == SpinEvent::Wrapped;
    }
    EXPECT_EQ(wheel.StripIndexAt(2), 5);
    for (int k = 0; k < 7; ++k)
        EXPECT_FLOAT_EQ(wheel.YAt(k), (k - 2) * 150.0f);
    // The index in the centre advanced by exactly one per wrap: from 0 to 5, plus whole turns.
    EXPECT_EQ(wraps % 7, 5);
}

}  // namespace
}  // namespace kestrune
