#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/ads/video_ad_network.hpp"
#include "platform/core/component.hpp"

namespace kestrune {

// The video network's side of the game: its start and its interstitial placement, the
// fallback when the display network has no interstitial. One on the stage's root; the
// controller's ads (`GameAds`) reach it. The network outlives it. Main thread only.
class VideoAdsScript final : public Component {
  public:
    VideoAdsScript(Element& element, VideoAdNetwork& network);
    std::string_view Kind() const override { return "VideoAdsScript"; }

    // Starts the network; with `autoLoad` the placement is loaded as soon as it has started.
    void InitializeAds(bool autoLoad);
    void LoadAd();
    // Started, with the placement loaded.
    bool IsAvailable() const;
    // Shows the placement; `callback` runs when it ends, watched, skipped or failed.
    void ShowAd(std::function<void()> callback);

    void OnInitializationComplete();
    void OnInitializationFailed(AdErrorCode error, const std::string& message);
    void OnAdLoaded(const std::string& placement);
    void OnAdFailedToLoad(const std::string& placement, const AdError& error);
    void OnShowComplete(const std::string& placement, VideoCompletion completion);
    void OnShowFailure(const std::string& placement, const AdError& error);
    void OnShowStart(const std::string& /*placement*/) {}
    void OnShowClick(const std::string& /*placement*/) {}

  private:
    std::string _androidGameId;
    std::string _iOSGameId;
    std::string _androidAdUnitId;
    std::string _iOsAdUnitId;
    bool _testMode = false;
    std::string _gameId;    // the running platform's
    std::string _adUnitId;  // the running platform's
    std::function<void()> _callback;
    bool _isLoaded = false;
    bool _isAutoLoad = false;

    // The end of the video on screen, however it ended: its caller goes on, the placement is
    // loaded again.
    void OnVideoEnded();

    VideoAdNetwork& _network;
};

}  // namespace kestrune
