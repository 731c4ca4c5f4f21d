#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// The VIP ranks as the VIP screens show them. The tables hold one entry per rank, rank 0 (no
// rank) first: the points each rank needs and the shares it adds to the daily bonus and to
// purchases, in per cent.
struct VIPTables {
    std::span<const int32_t> vip_min;
    std::span<const int32_t> bonus_daily;
    std::span<const int32_t> bonus_iap;

    int32_t TopRank() const { return static_cast<int32_t>(vip_min.size()) - 1; }
};

// The badge of a rank ("Images/vip_3").
std::string VIPBadge(int32_t rank);

// The share of the way from the rank's threshold to the next one; 1 at the top rank.
float VIPProgress(int64_t vip, int32_t rank, std::span<const int32_t> vip_min);
// The bar's caption: "2750/6000", or the points alone at the top rank.
std::string VIPBarCaption(int64_t vip, int32_t rank, std::span<const int32_t> vip_min);
// "Only <size=35>3250</size> points left to next rank!" ("... be a VIP!" at rank 0); none at
// the top rank.
std::optional<std::string> VIPPointsLeftText(int64_t vip, int32_t rank,
                                             std::span<const int32_t> vip_min);
// The bottom button: rank 0 is offered the first rank, the others more points.
std::string_view VIPBottomCaption(int32_t rank);

// The rank table: headers over one row per rank above 0, the highest rank at the top; the
// player's own row is highlighted and written in yellow.
struct VIPTableRow {
    int32_t rank = 0;
    float y = 0;
    std::string points;    // "2,000"
    std::string daily;     // "50 %"
    std::string purchase;  // "10 %"
    bool is_own = false;
};
std::vector<VIPTableRow> VIPTableRows(int32_t rank, const VIPTables& tables);
float VIPTableHeaderY(const VIPTables& tables);
// Under the player's own row; none at rank 0, which has no row.
std::optional<float> VIPTableHighlightY(int32_t rank, const VIPTables& tables);

// The VIP offer's lines: what the first rank adds to the daily bonus and to purchases, the
// bonus credits of the offered pack, and its price.
std::string VIPOfferDailyText(int32_t daily_share);
std::string VIPOfferPurchaseText(int32_t purchase_share);
std::string VIPOfferBonusCoinsText(float bonus_rate, int32_t coins);
std::string VIPOfferPriceText(std::string_view price);

}  // namespace kestrune
