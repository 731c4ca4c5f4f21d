/*
 * Starts the video network, keeps its interstitial placement loaded and lets the caller go on when
 * a video ends. InitializeAds leads to LoadAd when automatic loading is asked for, and OnAdLoaded
 * then sets the flag that IsAvailable reads. After ShowAd, completion and failure meet in
 * OnVideoEnded, which runs the stored callback and loads the next video. Handlers reach the
 * component through a Ref tested on arrival, because the network outlives it.
 */
#include "services/ads/video_ads_script.hpp"

#include <utility>

#include "platform/core/ref.hpp"
#include "services/ads/ad_ids.hpp"

namespace kestrune {

VideoAdsScript::VideoAdsScript(Element& element, VideoAdNetwork& network)
    : Component(element),
      _androidGameId(ANDROID_GAME_ID),
      _iOSGameId(IOS_GAME_ID),
      _androidAdUnitId(ANDROID_INTERSTITIAL),
      _iOsAdUnitId(IOS_INTERSTITIAL),
      _network(network) {
    // Both ids are settled here, once, so InitializeAds and LoadAd need no platform test of their
    // own.
    _gameId = IS_IPHONE ? _iOSGameId : _androidGameId;
    _adUnitId = IS_IPHONE ? _iOsAdUnitId : _androidAdUnitId;
}

void VideoAdsScript::InitializeAds(bool autoLoad) {
    // Set before Initialize, because OnInitializationComplete reads it and may run inside that
    // call.
    _isAutoLoad = autoLoad;
    const Ref<VideoAdsScript> self(this);
    _network.Initialize(_gameId, _testMode,
                        {.on_complete =
                             [self] {
                                 if (VideoAdsScript* script = self.Get()) {
                                     script->OnInitializationComplete();
                                 }
                             },
                         .on_failed =
                             [self](AdErrorCode error, const std::string& message) {
                                 if (VideoAdsScript* script = self.Get()) {
                                     script->OnInitializationFailed(error, message);
                                 }
                             }});
}

void VideoAdsScript::OnInitializationComplete() {
    if (_isAutoLoad) LoadAd();
}

// Nothing is loaded or retried after a failed start; IsAvailable stays false for as long as the
// network reports itself uninitialized.
void VideoAdsScript::OnInitializationFailed(AdErrorCode /*error*/, const std::string& /*message*/) {
}

void VideoAdsScript::LoadAd() {
    const Ref<VideoAdsScript> self(this);
    _network.Load(_adUnitId, {.on_loaded =
                                  [self](const std::string& placement) {
                                      if (VideoAdsScript* script = self.Get()) {
                                          script->OnAdLoaded(placement);
                                      }
                                  },
                              .on_failed =
                                  [self](const std::string& placement, const AdError& error) {
                                      if (VideoAdsScript* script = self.Get()) {
                                          script->OnAdFailedToLoad(placement, error);
                                      }
                                  }});
}

void VideoAdsScript::OnAdLoaded(const std::string& placement) {
    if (placement == _adUnitId) _isLoaded = true;
}

// No retry is made here. After a video has ended the flag is already false, so a failed reload
// leaves IsAvailable false until a later LoadAd succeeds.
void VideoAdsScript::OnAdFailedToLoad(const std::string& /*placement*/, const AdError& /*error*/) {}

bool VideoAdsScript::IsAvailable() const {
    return _network.IsInitialized() && _isLoaded;
}

// Availability is not tested here: the callback waits for the network to report completion or
// failure, so callers ask IsAvailable first if they need a video at once.
void VideoAdsScript::ShowAd(std::function<void()> callback) {
    // Stored before Show, so that a failure reported inside the call still reaches the caller.
    _callback = std::move(callback);
    const Ref<VideoAdsScript> self(this);
    VideoShowListener listener;
    listener.on_failure = [self](const std::string& placement, const AdError& error) {
        if (VideoAdsScript* script = self.Get()) script->OnShowFailure(placement, error);
    };
    listener.on_start = [self](const std::string& placement) {
        if (VideoAdsScript* script = self.Get()) script->OnShowStart(placement);
    };
    listener.on_click = [self](const std::string& placement) {
        if (VideoAdsScript* script = self.Get()) script->OnShowClick(placement);
    };
    listener.on_complete = [self](const std::string& placement, VideoCompletion completion) {
        if (VideoAdsScript* script = self.Get()) script->OnShowComplete(placement, completion);
    };
    _network.Show(_adUnitId, std::move(listener));
}

// How the video was completed does not matter for an interstitial: watched or skipped, the game
// goes on. Reports for other placements are ignored.
void VideoAdsScript::OnShowComplete(const std::string& placement, VideoCompletion /*completion*/) {
    if (placement == _adUnitId) OnVideoEnded();
}

void VideoAdsScript::OnShowFailure(const std::string& placement, const AdError& /*error*/) {
    if (placement == _adUnitId) OnVideoEnded();
}

void VideoAdsScript::OnVideoEnded() {
    // Cleared first: it runs once, whatever the network reports after.
    if (auto callback = std::exchange(_callback, nullptr)) callback();
    // The flag is cleared before LoadAd, not after, or a load answered inside that call would have
    // its success erased.
    _isLoaded = false;
    LoadAd();
}

}  // namespace kestrune
