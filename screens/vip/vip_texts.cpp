/*
 * Derives the texts, the bar's fill and the table layout of the VIP screen, and the texts of the
 * VIP offer, from values the caller passes in; no state is kept. In the threshold table the index
 * is the rank, so the last entry belongs to the top rank. The progress functions follow one order:
 * leave on an empty table, clamp the rank, leave at the top, and only then read the entries at the
 * rank and after it. At does no checking of its own, so that order has to stay.
 */
#include "screens/vip/vip_texts.hpp"

#include <algorithm>

#include "screens/shop/shop_texts.hpp"

namespace kestrune {
namespace {

constexpr float ROW_HEIGHT = 50;

// The inner max keeps the upper bound at 0 for an empty table; std::clamp is undefined when the
// upper bound lies below the lower.
int32_t ClampRank(int32_t rank, std::span<const int32_t> vip_min) {
    return std::clamp(rank, 0, std::max(0, static_cast<int32_t>(vip_min.size()) - 1));
}

// A table with a single entry makes rank 0 the top.
bool IsTop(int32_t rank, std::span<const int32_t> vip_min) {
    return rank + 1 >= static_cast<int32_t>(vip_min.size());
}

int32_t At(std::span<const int32_t> table, int32_t rank) {
    return table[static_cast<size_t>(rank)];
}

// Rows stand 50 units apart around the table's centre: rank i at (i - (L + 1) / 2) x 50.
float RowY(int32_t rank, const VIPTables& tables) {
    // Six thresholds give a middle of 3.5: rank 1 stands at -125 and rank 5 at 75, with the header
    // one step higher at 125, so the whole block is centred.
    const float middle = static_cast<float>(tables.vip_min.size() + 1) / 2.0f;
    return (static_cast<float>(rank) - middle) * ROW_HEIGHT;
}

}  // namespace

std::string VIPBadge(int32_t rank) {
    return "Images/vip_" + std::to_string(rank);
}

float VIPProgress(int64_t vip, int32_t rank, std::span<const int32_t> vip_min) {
    if (vip_min.empty()) return 1;
    const int32_t r = ClampRank(rank, vip_min);
    if (IsTop(r, vip_min)) return 1;
    const int32_t low = At(vip_min, r);
    const int32_t high = At(vip_min, r + 1);
    // Thresholds have to rise from rank to rank, as their difference is the divisor. The clamp
    // covers points outside the rank's own span.
    return std::clamp(static_cast<float>(vip - low) / static_cast<float>(high - low), 0.0f, 1.0f);
}

std::string VIPBarCaption(int64_t vip, int32_t rank, std::span<const int32_t> vip_min) {
    if (vip_min.empty()) return std::to_string(vip);
    const int32_t r = ClampRank(rank, vip_min);
    // The top rank has no next threshold, so the points stand alone without a slash.
    if (IsTop(r, vip_min)) return std::to_string(vip);
    return std::to_string(vip) + "/" + std::to_string(At(vip_min, r + 1));
}

std::optional<std::string> VIPPointsLeftText(int64_t vip, int32_t rank,
                                             std::span<const int32_t> vip_min) {
    if (vip_min.empty()) return std::nullopt;
    const int32_t r = ClampRank(rank, vip_min);
    if (IsTop(r, vip_min)) return std::nullopt;
    // 150 points with the next threshold at 300 leave 150; points beyond it leave 0.
    const int64_t missing = std::max<int64_t>(0, At(vip_min, r + 1) - vip);
    return "Only <size=35>" + std::to_string(missing) + "</size> points left to " +
           (r > 0 ? "next rank!" : "be a VIP!");
}

std::string_view VIPBottomCaption(int32_t rank) {
    // The same test as in the button's handler in ShowVIP, so caption and destination match as
    // long as the rank stays the same.
    return rank > 0 ? "GET VIP POINTS" : "BECOME A VIP";
}

std::vector<VIPTableRow> VIPTableRows(int32_t rank, const VIPTables& tables) {
    std::vector<VIPTableRow> rows;
    // The shortest table sets the number of rows, so no read goes past an end. Rank 0 is skipped.
    const auto count = static_cast<int32_t>(
        std::min({tables.vip_min.size(), tables.bonus_daily.size(), tables.bonus_iap.size()}));
    for (int32_t i = 1; i < count; ++i) {
        rows.push_back({.rank = i,
                        .y = RowY(i, tables),
                        .points = FormatGrouped(At(tables.vip_min, i)),
                        .daily = FormatGrouped(At(tables.bonus_daily, i)) + " %",
                        .purchase = FormatGrouped(At(tables.bonus_iap, i)) + " %",
                        .is_own = i == rank});
    }
    return rows;
}

float VIPTableHeaderY(const VIPTables& tables) {
    return (static_cast<float>(tables.vip_min.size()) * ROW_HEIGHT - ROW_HEIGHT) / 2.0f;
}

std::optional<float> VIPTableHighlightY(int32_t rank, const VIPTables& tables) {
    // Rank 0 has no row to mark.
    if (rank <= 0 || rank > tables.TopRank()) return std::nullopt;
    return RowY(rank, tables);
}

std::string VIPOfferDailyText(int32_t daily_share) {
    return "<size=75><color=#ffff00ff>" + std::to_string(daily_share) +
           "%</color></size> MORE <size=40>DAILY BONUS</size>";
}

std::string VIPOfferPurchaseText(int32_t purchase_share) {
    return "<size=75><color=#ffff00ff>" + std::to_string(purchase_share) +
           "%</color></size> MORE ON <size=40>PURHCASE</size>";
}

std::string VIPOfferBonusCoinsText(float bonus_rate, int32_t coins) {
    // This is the bonus alone, not the pack's total: a rate of 0.5 on 30,000 coins shows 15,000.
    return "<size=65><color=#ffff00ff>" + FormatGrouped(bonus_rate * static_cast<float>(coins)) +
           "</color></size><size=40> BONUS COINS</size>\n<color=#ffffff88>FOR THIS "
           "PURCHASE</color>";
}

std::string VIPOfferPriceText(std::string_view price) {
    // The price goes into the markup as it is, which is why IsUsablePrice refuses store prices
    // with angle brackets.
    return "ONLY <size=75><color=#ff9900ff>" + std::string(price) + "</color></size>";
}

}  // namespace kestrune
