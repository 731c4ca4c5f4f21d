#pragma once

#include <cstdint>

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

}  // namespace kestrune
