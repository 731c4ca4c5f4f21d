#pragma once

#include "platform/ads/ad_networks.hpp"
#include "platform/ads/ad_settings.hpp"
#include "platform/ads/house/desktop_consent_service.hpp"
#include "platform/ads/house/house_display_network.hpp"
#include "platform/ads/house/house_video_network.hpp"
#include "services/ads/house_ad_screens.hpp"

namespace kestrune {

class App;
class SecurePrefs;

// The desktop's ad services as a player meets them: the house display network, the house
// video network and the consent service, answering as `settings` say, drawn over the game by
// one HouseAdScreensOnStage. Made with the app, before the controller; outlives the controller
// (the game hands the controller Networks()).
class HouseAds {
  public:
    HouseAds(App& app, SecurePrefs& prefs, const AdSettings& settings, HouseAdTimes times = {});
    HouseAds(const HouseAds&) = delete;
    HouseAds& operator=(const HouseAds&) = delete;

    AdNetworks Networks() { return {.display = &_display, .video = &_video, .consent = &_consent}; }

    HouseAdScreensOnStage& Screens() { return _screens; }
    HouseDisplayNetwork& Display() { return _display; }
    HouseVideoNetwork& Video() { return _video; }
    DesktopConsentService& Consent() { return _consent; }

  private:
    HouseAdScreensOnStage _screens;
    HouseDisplayNetwork _display;
    HouseVideoNetwork _video;
    DesktopConsentService _consent;
};

}  // namespace kestrune
