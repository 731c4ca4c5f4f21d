// The VIP screens' texts on their own: the way to the next rank, the rank table and the offer.
#include "screens/vip/vip_texts.hpp"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "session/economy/economy_tables.hpp"

namespace kestrune {
namespace {

// Checks the functions that turn points, a rank and the economy tables into the VIP screens' texts
// and positions, without starting a game. The rank is passed in beside the points and not worked
// out from them, so each case has to name the rank its points give. Tables are indexed by rank,
// with entry 0 standing for no rank. TABLES bundles the three that the rank table needs.
const VIPTables TABLES{
    .vip_min = VIP_MIN, .bonus_daily = VIP_BONUS_DAILY, .bonus_iap = VIP_BONUS_IAP};

TEST(VIPTexts, TheWayToTheNextRankAtTheBottomAMiddleAndTheTopRank) {
    const struct {
        int64_t vip;
        int32_t rank;
        float progress;
        const char* caption;
        std::optional<std::string> left;
        const char* button;
    } cases[] = {
        {0, 0, 0.0f, "0/2000", "Only <size=35>2000</size> points left to be a VIP!",
         "BECOME A VIP"},
        {450, 0, 0.225f, "450/2000", "Only <size=35>1550</size> points left to be a VIP!",
         "BECOME A VIP"},
        {21'750, 3, (21'750.0f - 15'000) / 35'000, "21750/50000",
         "Only <size=35>28250</size> points left to next rank!", "GET VIP POINTS"},
        {500'000, 6, 1.0f, "500000", std::nullopt, "GET VIP POINTS"},
        {612'340, 6, 1.0f, "612340", std::nullopt, "GET VIP POINTS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vip);
        EXPECT_FLOAT_EQ(VIPProgress(c.vip, c.rank, VIP_MIN), c.progress);
        EXPECT_EQ(VIPBarCaption(c.vip, c.rank, VIP_MIN), c.caption);
        EXPECT_EQ(VIPPointsLeftText(c.vip, c.rank, VIP_MIN), c.left);
        EXPECT_EQ(VIPBottomCaption(c.rank), c.button);
    }
}

TEST(VIPTexts, TheRankTableHasOneRowPerRankTheHighestAtTheTop) {
    const std::vector<VIPTableRow> rows = VIPTableRows(3, TABLES);
    // The loop below indexes the expected rows by this size, so a longer table must stop the test
    // before it reads past them.
    ASSERT_EQ(rows.size(), 6u) << "rank 0 has no row";
    const struct {
        float y;
        const char* points;
        const char* daily;
        const char* purchase;
    } expected[] = {
        {-150, "2,000", "50 %", "10 %"},   {-100, "6,000", "100 %", "30 %"},
        {-50, "15,000", "200 %", "50 %"},  {0, "50,000", "300 %", "75 %"},
        {50, "100,000", "400 %", "100 %"}, {100, "500,000", "500 %", "150 %"},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        // Rows come in rising rank, from index 0 for rank 1, while y grows upwards, so the last
        // row is the highest on the screen.
        EXPECT_EQ(rows[i].rank, static_cast<int32_t>(i) + 1);
        EXPECT_FLOAT_EQ(rows[i].y, expected[i].y);
        EXPECT_EQ(rows[i].points, expected[i].points);
        EXPECT_EQ(rows[i].daily, expected[i].daily);
        EXPECT_EQ(rows[i].purchase, expected[i].purchase);
        EXPECT_EQ(rows[i].is_own, rows[i].rank == 3);
    }
    // One row step above rank 6: 100 + 50.
    EXPECT_FLOAT_EQ(VIPTableHeaderY(TABLES), 150);
}

TEST(VIPTexts, OnlyAPlayerWithARankHasTheirRowHighlighted) {
    const struct {
        int32_t rank;
        // Rank 7 lies past the table and is treated like rank 0, with no highlight.
        std::optional<float> y;
    } cases[] = {{0, std::nullopt}, {1, -150.0f}, {3, -50.0f}, {6, 100.0f}, {7, std::nullopt}};
    for (const auto& c : cases) {
        // Comparing the floats exactly works because the positions are whole multiples of 50.
        EXPECT_EQ(VIPTableHighlightY(c.rank, TABLES), c.y) << c.rank;
        int own = 0;
        for (const VIPTableRow& row : VIPTableRows(c.rank, TABLES))
            own += row.is_own ? 1 : 0;
        // The highlight and the marked row are worked out by separate functions and must agree on
        // whether there is an own row.
        EXPECT_EQ(own, c.y ? 1 : 0) << c.rank;
    }
}

TEST(VIPTexts, TheOfferNamesTheFirstRanksSharesAndTheOfferedPack) {
    EXPECT_EQ(VIPOfferDailyText(VIP_BONUS_DAILY[1]),
              "<size=75><color=#ffff00ff>50%</color></size> MORE <size=40>DAILY BONUS</size>");
    EXPECT_EQ(VIPOfferPurchaseText(VIP_BONUS_IAP[1]),
              "<size=75><color=#ffff00ff>10%</color></size> MORE ON <size=40>PURHCASE</size>");
    // Packs count from 0, so index 3 is pack four.
    EXPECT_EQ(VIPOfferBonusCoinsText(BONUSRATE[3], COINS[3]),
              "<size=65><color=#ffff00ff>180,000</color></size><size=40> BONUS COINS</size>\n"
              "<color=#ffffff88>FOR THIS PURCHASE</color>");
    EXPECT_EQ(VIPOfferPriceText("19,99 €"),
              "ONLY <size=75><color=#ff9900ff>19,99 €</color></size>");
    // Ties two tables together: if the pack's points fell below the first threshold, buying it
    // would no longer give the rank the offer promises.
    EXPECT_GE(BONUSVIP[3], VIP_MIN[1]) << "the offered pack reaches the first rank";
    EXPECT_EQ(VIPBadge(3), "Images/vip_3");
}

}  // namespace
}  // namespace kestrune
