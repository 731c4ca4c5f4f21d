/*
 * Checks the Xoshiro256 generator: half-open bounds, rough evenness, degenerate and very wide
 * ranges, and streams that repeat by seed but differ after a jump.
 */
#include <array>

#include <gtest/gtest.h>

#include "engine/xoshiro256.hpp"

namespace kestrune {
namespace {

TEST(Xoshiro256, RangeStaysInsideItsBoundsAndReachesEveryValue) {
    Xoshiro256 random(7);
    std::array<int32_t, 7> seen{};
    for (int i = 0; i < 7000; ++i) {
        const int32_t x = random.Range(-3, 4);
        ASSERT_GE(x, -3);
        ASSERT_LT(x, 4);
        ++seen[static_cast<size_t>(x + 3)];
    }
    for (int32_t count : seen)
        EXPECT_GT(count, 800);
    // An empty or reversed range returns its lower bound.
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 2), 5);
    // This width, 2^32 - 1, exceeds int32_t, so computing it in signed arithmetic would overflow.
    const int32_t wide = random.Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}

TEST(Xoshiro256, SeedsAndJumpsGiveRepeatableDistinctStreams) {
    Xoshiro256 a(42), b(42), c(42);
    c.Jump();
    for (int i = 0; i < 4; ++i) {
        const uint64_t x = a.Next();
        EXPECT_EQ(x, b.Next());
        EXPECT_NE(x, c.Next());
    }
    const float real = a.Real(2.0f, 3.0f);
    EXPECT_GE(real, 2.0f);
    EXPECT_LT(real, 3.0f);
}

}  // namespace
}  // namespace kestrune
