#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrune {

// The pack a product id names: `prefix` followed by the pack number in plain digits, 1 to
// `pack_count`. Anything else names no pack.
std::optional<int32_t> PackNumberOf(std::string_view product_id, std::string_view prefix,
                                    int32_t pack_count);

// The credits of a pack at a VIP rank: the base credits with their bonus share, as a float cut
// to a whole number, then the rank's purchase share in per cent in whole numbers.
int64_t PackCreditsAtRank(int32_t coins, float bonus_rate, int32_t vip_bonus_iap_percent);

// "You've purchased 12000 credits." (plain digits).
std::string PurchasedBody(int64_t credits);

// The rank-up question's body for a rank's name, upper-cased letter for letter.
std::string RankUpBody(std::string_view rank_name);

}  // namespace kestrune
