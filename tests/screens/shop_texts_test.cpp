// The shop's texts on their own: the figures of every pack row at every VIP rank, the price
// captions and the prices taken from the store, the VIP row's way to the next rank.
#include "screens/shop/shop_texts.hpp"

#include <array>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "session/economy/economy_rules.hpp"
#include "session/economy/economy_tables.hpp"

namespace kestrune {
namespace {

// Checks the functions that make the shop's texts by calling them directly, without a game or a
// screen. Most tests are tables of inputs and the exact text expected, including its rich-text
// tags and line breaks, so any change in wording or markup shows up here. Small helpers turn a
// pack number and a rank into the table values that the functions take. One test compares the
// shown totals with the credits a purchase really pays.
TEST(ShopTexts, GroupedFiguresRoundAndShowNothingForZero) {
    // Rounding comes before the check for zero, so 0.4 gives no text while 0.5 gives "1". The
    // limit of 9,000,000,000,000,000 is still below 2^53, up to which a double holds every whole
    // number exactly.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, ""},
        {0.4, ""},
        {0.5, "1"},
        {999, "999"},
        {1000, "1,000"},
        {12'345.5, "12,346"},
        {-1500, "-1,500"},
        {3'600'000, "3,600,000"},
        {1e18, "9,000,000,000,000,000"},  // beyond any credit figure: held at the limit
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatGrouped(c.value), c.text) << c.value;
}

// Packs are numbered from 1 and the tables from 0. The number must lie between 1 and IAP_COUNT: 0
// would wrap round to a huge index.
size_t At(int32_t pack) {
    return static_cast<size_t>(pack - 1);
}

std::string Amount(int32_t pack) {
    return PackAmountText(COINS[At(pack)], BONUSRATE[At(pack)]);
}

// The rank is used as an index as it is, because ranks start at 0, unlike packs.
std::string Total(int32_t pack, int32_t rank) {
    return PackTotalText(COINS[At(pack)], BONUSRATE[At(pack)],
                         VIP_BONUS_IAP[static_cast<size_t>(rank)], BONUSVIP[At(pack)]);
}

TEST(ShopTexts, APackShowsItsBonusOnASecondGreenLineOnlyWhenItHasOne) {
    const std::array<const char*, IAP_COUNT> amounts = {
        "12,000",
        "45,000\n<size=20><color=#00ff00ff>50% BONUS</color></size>",
        "105,000\n<size=20><color=#00ff00ff>75% BONUS</color></size>",
        "300,000\n<size=20><color=#00ff00ff>150% BONUS</color></size>",
        "1,050,000\n<size=20><color=#00ff00ff>250% BONUS</color></size>",
        "3,600,000\n<size=20><color=#00ff00ff>500% BONUS</color></size>",
    };
    for (int32_t pack = 1; pack <= IAP_COUNT; ++pack)
        EXPECT_EQ(Amount(pack), amounts[At(pack)]) << "pack " << pack;
}

TEST(ShopTexts, TheMultiplierOfEachRankInItsShortestForm) {
    // Zeros at the end are dropped, so 2 is "x2" and 1.5 is "x1.5", but 1.75 keeps both its
    // decimals.
    const std::array<const char*, VIP_RANK_COUNT> multipliers = {"x1",    "x1.1", "x1.3", "x1.5",
                                                                 "x1.75", "x2",   "x2.5"};
    for (int32_t rank = 0; rank < VIP_RANK_COUNT; ++rank) {
        const auto r = static_cast<size_t>(rank);
        EXPECT_EQ(PackMultiplierText(VIP_BONUS_IAP[r]), multipliers[r]) << "rank " << rank;
    }
}

TEST(ShopTexts, TheTotalNamesThePacksVIPPointsAfterTheRoomOfTheBadge) {
    // Rank 1 turns 12,000 into 13,200 with its factor of 1.1, yet the points stay at 200 in both
    // rows: the rank raises the credits only.
    const struct {
        int32_t pack;
        int32_t rank;
        const char* text;
    } cases[] = {
        {1, 0, "12,000\n<size=20> ✚       200</size>"},
        {1, 1, "13,200\n<size=20> ✚       200</size>"},
        {4, 3, "450,000\n<size=20> ✚       2000</size>"},
        {6, 6, "9,000,000\n<size=20> ✚       10000</size>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Total(c.pack, c.rank), c.text) << "pack " << c.pack << " rank " << c.rank;
}

// The shop works its totals out in floats; a purchase pays in whole numbers. What the row
// promises must be what the purchase pays, for every pack at every rank.
TEST(ShopTexts, EveryTotalShownIsWhatThePurchasePays) {
    for (int32_t rank = 0; rank < VIP_RANK_COUNT; ++rank) {
        for (int32_t pack = 1; pack <= IAP_COUNT; ++pack) {
            const std::string shown = Total(pack, rank);
            // Cuts off the line with the VIP points, leaving the grouped figure alone.
            const std::string figure = shown.substr(0, shown.find('\n'));
            // A factor such as 1.1 has no exact float form, so a product can land a hair below the
            // whole number. If one side cut the fraction off and the other rounded, they would
            // differ by one credit.
            EXPECT_EQ(figure, FormatGrouped(static_cast<double>(GetPackCredits(pack, rank))))
                << "pack " << pack << " rank " << rank;
        }
    }
}

TEST(ShopTexts, RowsStandFromTheSmallestPackAtTheBottomToTheLargestAtTheTop) {
    // The index starts at 0 here, so the height is -225 + 90 x index.
    const std::array<float, IAP_COUNT> ys = {-225, -135, -45, 45, 135, 225};
    for (int32_t index = 0; index < IAP_COUNT; ++index)
        EXPECT_FLOAT_EQ(PackRowY(index), ys[static_cast<size_t>(index)]) << index;
}

TEST(ShopTexts, PriceCaptionsAndProductIds) {
    EXPECT_EQ(PackPriceText("$ 3.99", "1,99 €"),
              "<size=23><color=#ffffff99>$ 3.99</color></size>\n1,99 €");
    EXPECT_EQ(PackProductId("com.brindlecap.kestrune.iap.coins", 4),
              "com.brindlecap.kestrune.iap.coins4");
}

TEST(ShopTexts, AStorePriceIsTakenOnlyWhenItIsUsable) {
    const struct {
        const char* price;
        bool is_usable;
    } cases[] = {
        {"$ 1.99", true},
        {"1,99 €", true},
        {"CHF 100.00", true},
        {"¥1,200", true},
        {"", false},                                    // says nothing
        {"$ 1.99|$ 4.99", false},                       // would split the stored list
        {"<color=#ff0000ff>FREE</color>", false},       // a rich-text tag
        {"1.99\n", false},                              // a control character
        {"$ 1.999999999999999999999999999999", false},  // longer than a buy button holds
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsUsablePrice(c.price), c.is_usable) << '"' << c.price << '"';
}

TEST(ShopTexts, StorePricesReplaceTheShownOnesWhereTheStoreHasThem) {
    // The array is both input and output: a price stays as it is unless the store has a usable one
    // for that pack.
    std::array<std::string, IAP_COUNT> prices = {"$ 1.99",  "$ 4.99",  "$ 9.99",
                                                 "$ 19.99", "$ 49.99", "$ 99.99"};
    const std::map<std::string, std::string> store = {
        {"p1", "1,99 €"},    // offered
        {"p3", ""},          // offered without a price text
        {"p4", "19|99"},     // unusable
        {"p6", "99,99 €"},   // offered
        {"p7", "too many"},  // not a pack
    };
    std::vector<std::string> asked;
    // The lookup notes every id it is asked for, which lets the test check the order and that "p7"
    // is never requested. An id missing from the map, such as "p2", gives nullopt, as for a
    // product not on offer.
    TakeStorePrices(prices, "p", [&](std::string_view id) -> std::optional<std::string> {
        asked.emplace_back(id);
        const auto found = store.find(std::string(id));
        if (found == store.end()) return std::nullopt;
        return found->second;
    });
    EXPECT_EQ(asked, (std::vector<std::string>{"p1", "p2", "p3", "p4", "p5", "p6"}));
    EXPECT_EQ(prices, (std::array<std::string, IAP_COUNT>{"1,99 €", "$ 4.99", "$ 9.99", "$ 19.99",
                                                          "$ 49.99", "99,99 €"}));
    // An empty lookup must not be called. The prices taken the first time stay.
    TakeStorePrices(prices, "p", nullptr);  // no store at all
    EXPECT_EQ(prices[0], "1,99 €");
}

TEST(ShopTexts, TheVIPRowCountsThePointsToTheNextRank) {
    // The rest is the next rank's limit less the points: 50,000 - 21,750 = 28,250. Rank 0 has its
    // own wording, and from 500,000 points on there is no next rank and so no text.
    const struct {
        int64_t vip;
        int32_t rank;
        std::optional<std::string> text;
    } cases[] = {
        {0, 0, "<size=24>2000</size> more to be a VIP"},
        {1999, 0, "<size=24>1</size> more to be a VIP"},
        {21'750, 3, "<size=24>28250</size> more to next rank"},
        {499'999, 5, "<size=24>1</size> more to next rank"},
        {500'000, 6, std::nullopt},
        {9'000'000, 6, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VIPRowProgressText(c.vip, c.rank, VIP_MIN), c.text) << c.vip;
}

TEST(ShopTexts, TheRewardMessageNamesTheCredits) {
    EXPECT_EQ(FreeCreditsEarnedBody(AD_REWARD), "You earned 300 Free Credits!");
}

}  // namespace
}  // namespace kestrune
