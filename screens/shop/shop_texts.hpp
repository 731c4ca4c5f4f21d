#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kestrune {

// "#,###": rounded to a whole number (halves away from zero), commas between groups of three;
// zero shows as nothing at all.
std::string FormatGrouped(double value);

// The texts of one pack row of the shop, from the pack's entries of the economy tables and the
// share the player's VIP rank adds to purchases (VIP_BONUS_IAP of the rank, in per cent).
//
// The credits before the VIP share ("45,000"), with a green second line naming the bonus when
// the pack has one ("50% BONUS").
std::string PackAmountText(int32_t coins, float bonus_rate);
// The VIP multiplier: "x1" without a share, "x1.1" for 10 %, "x2.5" for 150 %.
std::string PackMultiplierText(int32_t vip_bonus_iap);
// The credits with the VIP share, and below them the pack's VIP points after a plus sign and
// the room the VIP badge takes.
std::string PackTotalText(int32_t coins, float bonus_rate, int32_t vip_bonus_iap,
                          int32_t bonus_vip);
// The buy button's caption: the old price small and translucent above the current one.
std::string PackPriceText(std::string_view original, std::string_view price);

// Where pack row `index` (0 to 5) stands on the panel: the smallest pack at the bottom.
float PackRowY(int32_t index);

// The store's product of pack `pack` (1 to 6).
std::string PackProductId(std::string_view prefix, int32_t pack);

// A price text from the store is shown in the shop and kept in the stored "Prices" list: it
// must say something, fit on the buy button, and hold neither the list's bar nor a rich-text
// tag or a control character.
bool IsUsablePrice(std::string_view price);

// The shown prices of the packs, in pack order, after asking the store for each product: a
// usable price it gives replaces the one shown, the others stay as they were.
using StorePrice = std::function<std::optional<std::string>(std::string_view product_id)>;
void TakeStorePrices(std::span<std::string> prices, std::string_view prefix,
                     const StorePrice& store_price);

// The shop's VIP row: the points still missing to the next rank, "... more to be a VIP" at rank
// 0 and "... more to next rank" above it; none at the top rank. `vip_min` holds the threshold of
// every rank.
std::optional<std::string> VIPRowProgressText(int64_t vip, int32_t rank,
                                              std::span<const int32_t> vip_min);

// The message after a rewarded video was watched to the end.
std::string FreeCreditsEarnedBody(int32_t reward);

}  // namespace kestrune
