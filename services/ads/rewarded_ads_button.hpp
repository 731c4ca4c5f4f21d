#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ads/display_ad_network.hpp"
#include "platform/ads/video_ad_network.hpp"
#include "platform/core/component.hpp"

namespace kestrune {

// One free-coins video button's rewarded video: the display network's rewarded ad first, the
// video network's rewarded placement second. Attached to the button when it is built, it lives
// and dies with it; a network left out (null) is not asked. The networks outlive it. Main thread
// only.
class RewardedAdsButton final : public Component {
  public:
    RewardedAdsButton(Element& element, DisplayAdNetwork* display, VideoAdNetwork* video);
    std::string_view Kind() const override { return "RewardedAdsButton"; }

    // Loads both: the video network's placement, then the display network's rewarded ad.
    void LoadAd();
    void RequestAndLoadRewardedAd();
    bool IsLoaded() const;
    // Shows a video; `callback` learns whether it was watched to the end (true: the reward is
    // earned), at once false when none is ready. It is answered once.
    void ShowAd(std::function<void(bool)> callback);

    void OnAdLoaded(const std::string& placement);
    void OnAdFailedToLoad(const std::string& placement, const AdError& error);
    void OnShowComplete(const std::string& placement, VideoCompletion completion);
    void OnShowFailure(const std::string& placement, const AdError& error);
    void OnShowStart(const std::string& /*placement*/) {}
    void OnShowClick(const std::string& /*placement*/) {}

  private:
    std::unique_ptr<RewardedAd> _rewardedAd;
    std::string _androidAdUnitId;
    std::string _iOsAdUnitId;
    std::string _adUnitId;  // the running platform's
    bool _isLoaded = false;
    std::function<void(bool)> _callback;  // of the video now on screen

    // Runs the callback of the video on screen with `is_rewarded`, once.
    void Answer(bool is_rewarded);
    void LoadVideo();
    VideoShowListener ShowListener();

    DisplayAdNetwork* _display;
    VideoAdNetwork* _video;
};

}  // namespace kestrune
