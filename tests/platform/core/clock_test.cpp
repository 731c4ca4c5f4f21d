/*
 * Both tests use whole nanoseconds, so the sums are exact and rounding cannot drift over long
 * runs.
 */
#include "platform/core/clock.hpp"

#include <gtest/gtest.h>

#include "platform/core/fixed_step.hpp"

namespace kestrune {
namespace {

TEST(VirtualClock, EveryThreeFramesMakeExactlyFiftyMilliseconds) {
    VirtualClock clock;
    EXPECT_EQ(clock.NextFrameNs(), 16'666'666);
    EXPECT_EQ(clock.NextFrameNs(), 16'666'667);
    EXPECT_EQ(clock.NextFrameNs(), 16'666'667);
    EXPECT_EQ(clock.ElapsedNs(), 50'000'000);
    for (int i = 3; i < 6000; ++i)
        clock.NextFrameNs();
    EXPECT_EQ(clock.ElapsedNs(), 100 * NS_PER_SECOND);
}

// A step is 5,000,000 ns. The first frame gives 3 steps and leaves 1,666,667; the second leaves
// 3,333,334; the third brings that to exactly 20,000,000, hence 4 steps.
TEST(FixedStep, CarriesTheRemainderSoNoTimeIsLost) {
    FixedStep fixed;
    EXPECT_EQ(fixed.Advance(16'666'667), 3);
    EXPECT_EQ(fixed.AccumulatedNs(), 1'666'667);
    EXPECT_EQ(fixed.Advance(16'666'667), 3);
    EXPECT_EQ(fixed.Advance(16'666'666), 4);
    EXPECT_EQ(fixed.AccumulatedNs(), 0);
    EXPECT_EQ(fixed.Advance(4'999'999), 0);
    EXPECT_EQ(fixed.Advance(1), 1);
    EXPECT_EQ(fixed.Advance(-5), 0) << "a clock running backwards adds nothing";
}

}  // namespace
}  // namespace kestrune
