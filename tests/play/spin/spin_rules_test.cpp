// The spin cycle's small rules, checked on their own.
#include "play/spin/spin_rules.hpp"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "engine/bet_ladder.hpp"
#include "play/widgets/game_time.hpp"

namespace kestrune {
namespace {

// An index off the ladder counts as 0 before the step is applied, so {last + 1, -1} gives 0 rather
// than last, and {99, +1} gives 1. On the ladder, a step past either end stays at that end.
TEST(SpinRules, ABetIndexOffTheLadderFallsBackAndStepsStopAtTheEnds) {
    const auto last = static_cast<int32_t>(BET.size()) - 1;
    const struct {
        int32_t index;
        int32_t step;
        int32_t stepped;
    } cases[] = {{0, -1, 0},  {0, +1, 1},  {last, +1, last}, {last, -1, last - 1},
                 {99, +1, 1}, {-4, -1, 0}, {last + 1, -1, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(StepBetIndex(c.index, c.step), c.stepped) << c.index << " " << c.step;
    }
    EXPECT_EQ(BetIndexOnLadder(last), last);
    EXPECT_EQ(BetIndexOnLadder(last + 1), 0);
    EXPECT_EQ(BetIndexOnLadder(std::numeric_limits<int32_t>::min()), 0);
}

TEST(SpinRules, AStakeIsPaidFromCreditsThatCoverItAndAtLeastOne) {
    EXPECT_EQ(Stake(50, 4), 200);
    EXPECT_EQ(Stake(100'000, 4), 400'000);
    EXPECT_TRUE(CanPay(200, 200));
    EXPECT_FALSE(CanPay(199, 200));
    // Zero credits do cover a stake of zero, yet this is refused: paying needs at least one credit
    // as well as enough of them.
    EXPECT_FALSE(CanPay(0, 0));
    EXPECT_FALSE(CanPay(-5, 0));
}

TEST(SpinRules, AReelRestsOnItsStopMinusItsNudgeWrappedOntoTheStrip) {
    // Only the strip lengths matter here, and they differ so that wrapping by another reel's
    // length would show.
    const std::array<std::vector<int32_t>, REELS> strips = {
        std::vector<int32_t>(22), std::vector<int32_t>(30), std::vector<int32_t>(40)};
    EXPECT_EQ(FinalStops({7, 7, 7}, {1, -1, 0}, strips), (Stops{6, 8, 7}));
    // A slide up from the first entry shows the last one; a slide down from the last, the first.
    EXPECT_EQ(FinalStops({0, 29, 39}, {1, -1, -1}, strips), (Stops{21, 0, 0}));
}

TEST(SpinRules, TheRatingQuestionComesRarelyAndMoreOftenAfterABigWin) {
    const struct {
        int32_t n;
        bool is_reviewed;
        int32_t spins;
        int64_t win;
        bool is_asked;
    } cases[] = {
        {0, false, 31, 0, true},     {2, false, 31, 0, true},      {3, false, 31, 0, false},
        {9, false, 31, 250, true},   {9, false, 31, 249, false},   {10, false, 31, 5000, false},
        {0, false, 30, 5000, false}, {0, true, 1000, 5000, false},
    };
    // The cases need more than 30 spins, whatever the win. With n at 0 or 2 no win is needed; at 3
    // a win of 0 is not enough; at 9 a win of 250, five times the 50 passed last, is enough and
    // 249 is not; at 10 even 5000 is refused.
    for (const auto& c : cases) {
        EXPECT_EQ(IsReviewAsked(c.n, c.is_reviewed, c.spins, c.win, 50), c.is_asked)
            << c.n << " " << c.is_reviewed << " " << c.spins << " " << c.win;
    }
}

TEST(SpinRules, StoredCountersStopAtTheirLimits) {
    EXPECT_EQ(AddCount(int32_t{41}, 1), 42);
    EXPECT_EQ(AddCount(std::numeric_limits<int32_t>::max(), 1),
              std::numeric_limits<int32_t>::max());
    // Adding 100 to a value 5 below the maximum would overflow, so the sum is held at the maximum.
    EXPECT_EQ(AddCount(std::numeric_limits<int64_t>::max() - 5, int64_t{100}),
              std::numeric_limits<int64_t>::max());
}

TEST(GameTime, DurationsWrittenInSecondsEndOnTheirFrame) {
    // Three frames of 1/60 s make exactly 50 ms; the float 0.05f is a little more.
    EXPECT_EQ(GameTimeNanoseconds(0.05f), 50'000'000);
    EXPECT_EQ(GameTimeNanoseconds(0.15f), 150'000'000);
    EXPECT_EQ(GameTimeNanoseconds(20 * ITEM_TIME), 600'000'000);
    EXPECT_EQ(GameTimeNanoseconds(0), 0);
    EXPECT_EQ(GameTimeNanoseconds(-1), 0);
    // Converting NaN or infinity to an integer is undefined in C++, so neither may reach a plain
    // cast: NaN counts as no time, infinity as some positive time.
    EXPECT_EQ(GameTimeNanoseconds(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_GT(GameTimeNanoseconds(std::numeric_limits<float>::infinity()), 0);
}

}  // namespace
}  // namespace kestrune
