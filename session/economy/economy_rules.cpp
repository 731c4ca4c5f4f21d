/*
 * Turns VIP points, ranks, streak days and pack numbers into the amounts paid and the texts and
 * gauge shown, using the economy tables. Ranks are clamped and pack numbers checked before they
 * index a table. No function keeps state, so callers must pass a point total and a rank that
 * belong together.
 */
#include "session/economy/economy_rules.hpp"

#include <algorithm>

#include "session/economy/economy_tables.hpp"

namespace kestrune {

namespace {

int32_t ClampRank(int32_t rank) {
    return std::clamp(rank, 0, VIP_TOP_RANK);
}

bool IsPack(int32_t pack) {
    return pack >= 1 && pack <= IAP_COUNT;
}

}  // namespace

// Stops at the first threshold above the total, so VIP_MIN must be in ascending order. A total
// below every threshold gives rank 0.
int32_t GetVIPRank(int64_t vip) {
    int32_t rank = 0;
    for (int32_t r = 0; r < VIP_RANK_COUNT; ++r) {
        if (VIP_MIN[r] > vip) break;
        rank = r;
    }
    return rank;
}

DailyAmount GetDailyAmount(int32_t streak, int32_t rank) {
    const int32_t days = std::clamp(streak, 0, 4) + 1;
    const int32_t r = ClampRank(rank);
    // Single precision on purpose: the amounts players have always been paid come from it.
    const float credits = (1.0f + static_cast<float>(VIP_BONUS_DAILY[r]) / 100.0f) *
                          static_cast<float>(days) * static_cast<float>(DAILY_BONUS);
    return {.credits = static_cast<int32_t>(credits), .vip = days * DAILY_VIP};
}

// Rounds down twice: first the pack with its bonus rate, then the VIP share in whole numbers. A
// base of 1001 with a 15 per cent share gives 1151, not 1151.15.
int64_t GetPackCredits(int32_t pack, int32_t rank) {
    if (!IsPack(pack)) return 0;
    const auto i = static_cast<size_t>(pack - 1);
    const float base = (1.0f + BONUSRATE[i]) * static_cast<float>(COINS[i]);
    const auto base_credits = static_cast<int64_t>(base);
    return base_credits * (100 + VIP_BONUS_IAP[ClampRank(rank)]) / 100;
}

std::string GetVIPBadge(int32_t rank) {
    return "Images/vip_" + std::to_string(ClampRank(rank));
}

std::string GetVIPLabel(int64_t vip, int32_t rank) {
    const int32_t r = ClampRank(rank);
    if (r == VIP_TOP_RANK) return std::to_string(vip);
    return std::to_string(vip) + "/" + std::to_string(VIP_MIN[static_cast<size_t>(r + 1)]);
}

// Measures from the current rank's threshold, not from zero as the label does. With thresholds of
// 2000 and 6000, a total of 2750 fills 750 / 4000, or 0.1875.
float GetVIPFill(int64_t vip, int32_t rank) {
    const int32_t r = ClampRank(rank);
    if (r == VIP_TOP_RANK) return 1.0f;
    const int32_t low = VIP_MIN[static_cast<size_t>(r)];
    const int32_t high = VIP_MIN[static_cast<size_t>(r + 1)];
    return static_cast<float>(vip - low) / static_cast<float>(high - low);
}

std::string GetVIPNameUpper(int32_t rank) {
    std::string name(VIP_NAME[static_cast<size_t>(ClampRank(rank))]);
    for (char& c : name) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return name;
}

int32_t GetPackVIP(int32_t pack) {
    return IsPack(pack) ? BONUSVIP[static_cast<size_t>(pack - 1)] : 0;
}

}  // namespace kestrune
