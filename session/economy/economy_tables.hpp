#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/bet_ladder.hpp"

namespace kestrune {

inline constexpr std::string_view PROJECT_NAME = "Kestrune";
inline constexpr std::string_view PROJECT_VERSION = KESTRUNE_VERSION;

inline constexpr int64_t CREDITS = 2500;      // a new player's credits
inline constexpr int32_t HOURLY_BONUS = 500;  // one hourly bonus
inline constexpr int32_t DAILY_BONUS = 500;   // daily bonus per streak day, before the VIP share
inline constexpr int32_t AD_REWARD = 300;     // one finished rewarded video
inline constexpr int32_t DAILY_VIP = 10;      // VIP points of the daily bonus per streak day
inline constexpr int32_t IAP_COUNT = 6;       // credit packs in the shop

// Credit packs: pack i (1 to 6) sits at index i - 1; it is the store's product PREFIX followed
// by i ("com.brindlecap.kestrune.iap.coins1").
inline constexpr std::string_view PREFIX = "com.brindlecap.kestrune.iap.coins";
inline constexpr std::array<int32_t, IAP_COUNT> COINS = {12000,  30000,  60000,
                                                         120000, 300000, 600000};
inline constexpr std::array<float, IAP_COUNT> BONUSRATE = {0.0f, 0.5f, 0.75f, 1.5f, 2.5f, 5.0f};
inline constexpr std::array<int32_t, IAP_COUNT> BONUSVIP = {200, 500, 1000, 2000, 5000, 10000};
inline constexpr std::array<std::string_view, IAP_COUNT> DEFAULT_PRICES = {
    "$ 1.99", "$ 4.99", "$ 9.99", "$ 19.99", "$ 49.99", "$ 99.99"};
inline constexpr std::array<std::string_view, IAP_COUNT> ORIGINALS = {
    "$ 3.99", "$ 9.99", "$ 19.99", "$ 39.99", "$ 99.99", "$ 199.99"};

// VIP ranks 0 (no rank) to 6. "Shapphire" is the name players know; keep its spelling.
inline constexpr int32_t VIP_RANK_COUNT = 7;
inline constexpr int32_t VIP_TOP_RANK = VIP_RANK_COUNT - 1;
inline constexpr std::array<std::string_view, VIP_RANK_COUNT> VIP_NAME = {
    "", "Emerald", "Ruby", "Shapphire", "Topaz", "Amethyst", "Diamond"};
inline constexpr std::array<int32_t, VIP_RANK_COUNT> VIP_MIN = {0,     2000,   6000,  15000,
                                                                50000, 100000, 500000};
inline constexpr std::array<int32_t, VIP_RANK_COUNT> VIP_BONUS_DAILY = {0,   50,  100, 200,
                                                                        300, 400, 500};
inline constexpr std::array<int32_t, VIP_RANK_COUNT> VIP_BONUS_IAP = {0, 10, 30, 50, 75, 100, 150};

}  // namespace kestrune
