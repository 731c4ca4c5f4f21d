#pragma once

#include <array>
#include <string_view>

namespace kestrune {

// The game's identifiers at its ad networks. The display network's units are the publisher's
// id and a ten-digit unit number; the video network knows the game by a seven-digit id per
// platform and has one interstitial and one rewarded placement per platform.

inline constexpr std::string_view BANNER_UNIT_ID = "house-pub-48151623420000000/2026000001";
inline constexpr std::string_view INTERSTITIAL_UNIT_ID = "house-pub-48151623420000000/2026000002";
inline constexpr std::string_view REWARDED_UNIT_ID = "house-pub-48151623420000000/2026000003";

inline constexpr std::string_view ANDROID_GAME_ID = "5481516";
inline constexpr std::string_view IOS_GAME_ID = "5481517";
inline constexpr std::string_view ANDROID_INTERSTITIAL = "Android_Interstitial";
inline constexpr std::string_view IOS_INTERSTITIAL = "iOS_Interstitial";
inline constexpr std::string_view ANDROID_REWARDED = "Android_Rewarded";
inline constexpr std::string_view IOS_REWARDED = "iOS_Rewarded";

// Phones of the game's testers, which get test ads and the consent form of the debug geography
// (hashed device ids; the first consent entry is the service's own placeholder).
inline constexpr std::array<std::string_view, 4> CONSENT_TEST_DEVICES = {
    "TEST-DEVICE-HASHED-ID", "7F3A9C1E5B2D4086A1C3E5F70819B2D4", "C0FFEE12AB34CD56EF7890AB12CD34EF",
    "5E8D2B7A9F1C4E6A8B0D2F4A6C8E0B2D"};
inline constexpr std::array<std::string_view, 5> DISPLAY_TEST_DEVICES = {
    "7F3A9C1E5B2D4086A1C3E5F70819B2D4", "C0FFEE12AB34CD56EF7890AB12CD34EF",
    "5E8D2B7A9F1C4E6A8B0D2F4A6C8E0B2D", "3b9f6c2e-8d41-4a7f-9e15-c0d2a6b8f341",
    "a41c7e90-52bd-4f38-8c6e-1d9b3f7a2e05"};

// A desktop build is never an iPhone: the Android ids and placements are the ones used.
inline constexpr bool IS_IPHONE = false;

static_assert(BANNER_UNIT_ID.size() == 38 && INTERSTITIAL_UNIT_ID.size() == 38 &&
              REWARDED_UNIT_ID.size() == 38);

}  // namespace kestrune
