/*
 * Builds the desktop ad services around one shared set of screens and tells each network which
 * unit or placement ids it serves.
 */
#include "services/ads/house_ads.hpp"

#include "platform/app/app.hpp"
#include "services/ads/ad_ids.hpp"

namespace kestrune {
namespace {

HouseDisplayUnits GameUnits() {
    return {.banner = std::string(BANNER_UNIT_ID),
            .interstitial = std::string(INTERSTITIAL_UNIT_ID),
            .rewarded = std::string(REWARDED_UNIT_ID)};
}

// Both platforms' ids are listed, so whichever one IS_IPHONE selects in the button and in the
// script is among them.
std::vector<HousePlacement> GamePlacements() {
    using Kind = HousePlacement::Kind;
    return {{std::string(ANDROID_INTERSTITIAL), Kind::Interstitial},
            {std::string(IOS_INTERSTITIAL), Kind::Interstitial},
            {std::string(ANDROID_REWARDED), Kind::Rewarded},
            {std::string(IOS_REWARDED), Kind::Rewarded}};
}

}  // namespace

// _screens is declared first, so it exists before the three services are given it and is destroyed
// after them.
HouseAds::HouseAds(App& app, SecurePrefs& prefs, const AdSettings& settings, HouseAdTimes times)
    : _screens(app),
      _display(app.GetStage(), _screens, settings.display, GameUnits(), times),
      _video(app.GetStage(), _screens, settings.video, GamePlacements(), times),
      _consent(app.GetStage(), _screens, prefs, settings.consent) {}

}  // namespace kestrune
