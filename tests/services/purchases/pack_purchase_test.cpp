// What a purchase's product id and the economy make of it: the pack it names, and its credits,
// which must stay those of the economy's own rule for every pack at every rank.
#include "services/purchases/pack_purchase.hpp"

#include <gtest/gtest.h>

#include "session/economy/economy_rules.hpp"
#include "session/economy/economy_tables.hpp"

namespace kestrune {
namespace {

TEST(PackPurchase, OnlyThePrefixAndAPackNumberNameAPack) {
    const std::string prefix(PREFIX);
    const std::pair<std::string, std::optional<int32_t>> ids[] = {
        {prefix + "1", 1},
        {prefix + "6", 6},
        {prefix + "0", std::nullopt},
        {prefix + "7", std::nullopt},
        {prefix + "01", std::nullopt},
        {prefix + "+1", std::nullopt},
        {prefix + " 1", std::nullopt},
        {prefix + "1x", std::nullopt},
        {prefix + "99999999999", std::nullopt},
        {prefix, std::nullopt},
        {"x" + prefix + "1", std::nullopt},
        {"com.brindlecap.kestrune.iap.gems1", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [id, pack] : ids) {
        EXPECT_EQ(PackNumberOf(id, PREFIX, IAP_COUNT), pack) << id;
    }
}

TEST(PackPurchase, CreditsAreTheEconomysAtEveryRank) {
    for (int32_t pack = 1; pack <= IAP_COUNT; ++pack) {
        const auto i = static_cast<std::size_t>(pack - 1);
        for (int32_t rank = 0; rank < VIP_RANK_COUNT; ++rank) {
            EXPECT_EQ(PackCreditsAtRank(COINS[i], BONUSRATE[i],
                                        VIP_BONUS_IAP[static_cast<std::size_t>(rank)]),
                      GetPackCredits(pack, rank))
                << "pack " << pack << " at rank " << rank;
        }
        // The ledger tells a saved grant by the points it raised: every pack earns some.
        EXPECT_GT(BONUSVIP[i], 0) << "pack " << pack;
    }
    EXPECT_EQ(RankUpBody(VIP_NAME[3]), "You are now a <color=#ffff00ff>" + GetVIPNameUpper(3) +
                                           "</color> VIP!\nCheck your VIP benefits!");
    EXPECT_EQ(PurchasedBody(3'600'000), "You've purchased 3600000 credits.");
}

}  // namespace
}  // namespace kestrune
