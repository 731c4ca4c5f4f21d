#pragma once

#include <functional>

#include "platform/ads/ad_networks.hpp"
#include "platform/core/ref.hpp"

namespace kestrune {

class DisplayAdsScript;
class Element;
class Game;
class VideoAdsScript;

// The controller's ads: the display network's script (banner, interstitial, consent flow) and
// the video network's, started on the first frame, and the rewarded videos of the free-coins
// buttons. The controller keeps the operations other parts call and forwards them here. Main
// thread only.
class GameAds {
  public:
    GameAds(Game& game, AdNetworks networks);

    // The banner and interstitial service (its banner height goes to ResizeViews) and the
    // video service with loading on; once, on the first frame.
    void StartAds();
    // The display network's interstitial when it has one, else the video network's; `callback`
    // runs when it is closed, or at once when there is none.
    void ShowInterstitial(std::function<void()> callback);
    void AttachRewardedVideo(Element& button);
    void ShowRewardedVideo(Element& button, std::function<void(bool)> on_done);
    void GetAdReward();
    bool IsConsentFormAvailable() const;
    void ShowPrivacyOptionsForm();

  private:
    Game& _game;
    Ref<DisplayAdsScript> _displayAds;  // the banner, the interstitial and the consent flow
    Ref<VideoAdsScript> _videoAds;      // the video network's interstitial
    AdNetworks _ad_networks;            // from the controller's context
};

}  // namespace kestrune
