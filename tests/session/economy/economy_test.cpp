/*
 * Checks the economy's arithmetic without starting a game, by running small tables of cases
 * against fixed expected values. The rank is the shared input: it follows from the VIP total,
 * raises the daily amount and the pack credits, and picks the span that the VIP card measures. The
 * price tests stand apart and cover six texts kept in one stored string, with defaults filling the
 * gaps.
 */
#include <gtest/gtest.h>

#include "session/economy/economy_rules.hpp"
#include "session/economy/economy_tables.hpp"
#include "session/economy/prices.hpp"

namespace kestrune {
namespace {

TEST(VIPRank, IsTheHighestThresholdReached) {
    // The pairs sit on both sides of a threshold: 1999 is still rank 0 and 2000 is already rank 1.
    // From 500000 up the rank stays 6, even for the largest int64_t.
    const std::pair<int64_t, int32_t> cases[] = {
        {0, 0},      {1999, 0},   {2000, 1},     {5999, 1},      {6000, 2},
        {14999, 2},  {15000, 3},  {50000, 4},    {99999, 4},     {100000, 5},
        {499999, 5}, {500000, 6}, {10000000, 6}, {INT64_MAX, 6},
    };
    for (const auto& [vip, rank] : cases)
        EXPECT_EQ(GetVIPRank(vip), rank) << "vip " << vip;
}

TEST(DailyAmount, GrowsWithStreakAndRank) {
    struct Case {
        int32_t streak, rank, credits, vip;
    };
    // Credits are 500 per streak step, counted from one, times the rank's factor: streak 2 at rank
    // 1 gives 3 * 500 * 1.5 = 2250. VIP is 10 per step whatever the rank. Streak -3 with rank 9
    // pays as streak 0 with rank 6.
    const Case cases[] = {
        {0, 0, 500, 10},
        {2, 1, 2250, 30},
        {4, 6, 15000, 50},
        {1, 3, 3000, 20},
        {4, 0, 2500, 50},
        // a damaged stored streak or rank cannot pay more than the top of the table
        {9, 6, 15000, 50},
        {-3, 9, 3000, 10},
    };
    for (const auto& c : cases) {
        const auto amount = GetDailyAmount(c.streak, c.rank);
        EXPECT_EQ(amount.credits, c.credits) << "streak " << c.streak << " rank " << c.rank;
        EXPECT_EQ(amount.vip, c.vip) << "streak " << c.streak << " rank " << c.rank;
    }
}

TEST(PackCredits, AtRankZeroAreTheBaseColumn) {
    // Packs count from 1, hence pack - 1; this array needs an entry for each pack up to IAP_COUNT.
    const int64_t base[] = {12000, 45000, 105000, 300000, 1050000, 3600000};
    for (int32_t pack = 1; pack <= IAP_COUNT; ++pack) {
        EXPECT_EQ(GetPackCredits(pack, 0), base[pack - 1]) << "pack " << pack;
    }
}

TEST(PackCredits, AddTheRanksShare) {
    struct Case {
        int32_t pack, rank;
        int64_t credits;
    };
    // The share is added to the base: pack 4 at rank 4 gives 300000 plus 75 percent, 525000.
    const Case cases[] = {
        {1, 1, 13200}, {4, 4, 525000},  {6, 6, 9000000},
        {2, 4, 78750}, {5, 5, 2100000}, {3, 2, 136500},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetPackCredits(c.pack, c.rank), c.credits)
            << "pack " << c.pack << " rank " << c.rank;
    }
    EXPECT_EQ(GetPackVIP(4), 2000);
}

TEST(PackCredits, UnknownPackGivesNothing) {
    EXPECT_EQ(GetPackCredits(0, 3), 0);
    EXPECT_EQ(GetPackCredits(7, 3), 0);
    EXPECT_EQ(GetPackVIP(0), 0);
}

TEST(VIPCard, ShowsTheWayToTheNextRank) {
    struct Case {
        int64_t vip;
        std::string label;
        float fill;
    };
    // The label shows the whole total, but the fill measures only the current rank's span: 2750
    // gives (2750 - 2000) / (6000 - 2000) = 0.1875. The top rank has no next threshold, so its bar
    // is full.
    const Case cases[] = {
        {0, "0/2000", 0.0f},
        {1000, "1000/2000", 0.5f},
        {2750, "2750/6000", 0.1875f},
        {15000, "15000/50000", 0.0f},
        {499999, "499999/500000", 399999.0f / 400000.0f},
        {500000, "500000", 1.0f},
        {9000000, "9000000", 1.0f},
    };
    for (const auto& c : cases) {
        const int32_t rank = GetVIPRank(c.vip);
        EXPECT_EQ(GetVIPLabel(c.vip, rank), c.label);
        EXPECT_FLOAT_EQ(GetVIPFill(c.vip, rank), c.fill) << c.vip;
    }
    EXPECT_EQ(GetVIPBadge(0), "Images/vip_0");
    EXPECT_EQ(GetVIPBadge(6), "Images/vip_6");
}

TEST(VIPCard, RankUpNamesAreUpperCasedAsSpelled) {
    EXPECT_EQ(GetVIPNameUpper(3), "SHAPPHIRE");
    EXPECT_EQ(GetVIPNameUpper(6), "DIAMOND");
    EXPECT_EQ(GetVIPNameUpper(0), "");
}

TEST(Prices, ComeFromTheStoredText) {
    struct Case {
        std::string stored;
        PriceTexts expected;
    };
    // Pieces match by position: in the last case the empty second piece keeps its default, and g
    // and h are dropped.
    const Case cases[] = {
        {"$ 1.99|$ 4.99|$ 9.99|$ 19.99|$ 49.99|$ 99.99", DefaultPrices()},
        // localised texts from an earlier run stay as they are
        {"1,99 €|4,99 €|9,99 €|19,99 €|49,99 €|99,99 €",
         {"1,99 €", "4,99 €", "9,99 €", "19,99 €", "49,99 €", "99,99 €"}},
        // too few pieces: the missing ones keep their defaults
        {"¥200|¥600", {"¥200", "¥600", "$ 9.99", "$ 19.99", "$ 49.99", "$ 99.99"}},
        {"", DefaultPrices()},
        {"a||c|d|e|f|g|h", {"a", "$ 4.99", "c", "d", "e", "f"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PricesFromStored(c.stored), c.expected) << c.stored;
}

TEST(Prices, StoredFormReadsBack) {
    const PriceTexts prices = {"1", "2", "3", "4", "5", "6"};
    EXPECT_EQ(PricesToStored(prices), "1|2|3|4|5|6");
    EXPECT_EQ(PricesFromStored(PricesToStored(prices)), prices);
}

}  // namespace
}  // namespace kestrune
