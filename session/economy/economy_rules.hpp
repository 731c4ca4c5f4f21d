#pragma once

#include <cstdint>
#include <string>

namespace kestrune {

// The rank of a VIP point total: the highest rank whose threshold the total reaches.
int32_t GetVIPRank(int64_t vip);

struct DailyAmount {
    int32_t credits = 0;
    int32_t vip = 0;
};

// The daily bonus for streak day `streak` (0 to 4) at the rank held before the collect.
// Out-of-range arguments are clamped, so a damaged stored streak cannot inflate the bonus.
DailyAmount GetDailyAmount(int32_t streak, int32_t rank);

// Credits of pack `pack` (1 to IAP_COUNT) at the rank held before the purchase, VIP share
// included. An unknown pack gives 0.
int64_t GetPackCredits(int32_t pack, int32_t rank);

// VIP points a purchase of `pack` adds; 0 for an unknown pack.
int32_t GetPackVIP(int32_t pack);

// The VIP card of the game screen and the lobby's VIP button, after _vip and _rank changed:
// the badge sprite of a rank ("Images/vip_3"), the card's label ("2750/6000", or the total
// alone at the top rank) and its gauge fill (the share of the way to the next rank; 1 at the
// top rank).
std::string GetVIPBadge(int32_t rank);
std::string GetVIPLabel(int64_t vip, int32_t rank);
float GetVIPFill(int64_t vip, int32_t rank);

// A rank's name as the rank-up message shows it, upper-cased letter for letter ("SHAPPHIRE").
std::string GetVIPNameUpper(int32_t rank);

}  // namespace kestrune
