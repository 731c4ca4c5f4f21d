/*
 * Offers one rewarded video from two sources and tells the caller whether the reward was earned.
 * LoadAd fills both sources, ShowAd prefers the display network's ad and falls back to the video
 * placement, and the outcome of either reaches the caller through Answer. A source is loaded again
 * once its video has closed, completed or failed to show. The network handlers carry a Ref to the
 * component and test it first, since an answer may arrive after the button is gone.
 */
#include "services/ads/rewarded_ads_button.hpp"

#include <utility>

#include "platform/core/ref.hpp"
#include "services/ads/ad_ids.hpp"

namespace kestrune {

RewardedAdsButton::RewardedAdsButton(Element& element, DisplayAdNetwork* display,
                                     VideoAdNetwork* video)
    : Component(element),
      _androidAdUnitId(ANDROID_REWARDED),
      _iOsAdUnitId(IOS_REWARDED),
      _display(display),
      _video(video) {}

// The id is picked first, because LoadVideo passes it on and OnAdLoaded compares against it; until
// this has run, _adUnitId is empty.
void RewardedAdsButton::LoadAd() {
    _adUnitId = IS_IPHONE ? _iOsAdUnitId : _androidAdUnitId;
    _isLoaded = false;
    LoadVideo();
    RequestAndLoadRewardedAd();
}

// Loads the placement alone, so a finished or failed video can be replaced without touching the
// display network's ad.
void RewardedAdsButton::LoadVideo() {
    if (_video == nullptr) return;
    const Ref<RewardedAdsButton> self(this);
    VideoLoadListener listener;
    listener.on_loaded = [self](const std::string& placement) {
        if (RewardedAdsButton* button = self.Get()) button->OnAdLoaded(placement);
    };
    listener.on_failed = [self](const std::string& placement, const AdError& error) {
        if (RewardedAdsButton* button = self.Get()) button->OnAdFailedToLoad(placement, error);
    };
    _video->Load(_adUnitId, std::move(listener));
}

void RewardedAdsButton::RequestAndLoadRewardedAd() {
    if (_display == nullptr) return;
    const Ref<RewardedAdsButton> self(this);
    _display->LoadRewarded(REWARDED_UNIT_ID, AdRequest{},
                           [self](std::unique_ptr<RewardedAd> ad, auto error) {
                               RewardedAdsButton* button = self.Get();
                               // A failed load keeps the ad held before, if any.
                               if (button == nullptr || error || ad == nullptr) return;
                               // The old ad is destroyed only once its replacement is in hand. The
                               // handlers are then set on the new object, because each ad carries
                               // its own events.
                               if (button->_rewardedAd != nullptr) button->_rewardedAd->Destroy();
                               button->_rewardedAd = std::move(ad);
                               FullScreenAdEvents& events = button->_rewardedAd->Events();
                               events.on_closed = [self] {
                                   RewardedAdsButton* shown = self.Get();
                                   if (shown == nullptr) return;
                                   // Closed before the reward was earned: the caller hears no, not
                                   // nothing.
                                   shown->Answer(false);
                                   shown->RequestAndLoadRewardedAd();
                               };
                               events.on_failed_to_show = [self](const AdError&) {
                                   RewardedAdsButton* shown = self.Get();
                                   if (shown == nullptr) return;
                                   shown->Answer(false);
                                   shown->RequestAndLoadRewardedAd();
                               };
                               // Opened, impression, clicked and paid: nothing to do, nothing
                               // recorded.
                           });
}

// Either source is enough. The display ad is asked anew on each call, while the placement is known
// only through the flag its load and show handlers keep.
bool RewardedAdsButton::IsLoaded() const {
    return _isLoaded || (_rewardedAd != nullptr && _rewardedAd->CanShowAd());
}

void RewardedAdsButton::ShowAd(std::function<void(bool)> callback) {
    _callback = nullptr;
    if (_rewardedAd != nullptr && _rewardedAd->CanShowAd()) {
        // Stored before Show, so a handler that runs inside that call already finds it.
        _callback = std::move(callback);
        // Earning the reward answers true and empties _callback, so the Answer(false) of a later
        // on_closed finds nothing to run. When the ad is closed early, that false is the only
        // answer.
        _rewardedAd->Show([self = Ref<RewardedAdsButton>(this)](const Reward&) {
            if (RewardedAdsButton* button = self.Get()) button->Answer(true);
        });
        return;
    }
    if (_isLoaded && _video != nullptr) {
        _callback = std::move(callback);
        _video->Show(_adUnitId, ShowListener());
        return;
    }
    // Neither source is ready, so the caller is answered here and nothing is stored.
    if (callback) callback(false);
}

VideoShowListener RewardedAdsButton::ShowListener() {
    const Ref<RewardedAdsButton> self(this);
    VideoShowListener listener;
    listener.on_failure = [self](const std::string& placement, const AdError& error) {
        if (RewardedAdsButton* button = self.Get()) button->OnShowFailure(placement, error);
    };
    listener.on_start = [self](const std::string& placement) {
        if (RewardedAdsButton* button = self.Get()) button->OnShowStart(placement);
    };
    listener.on_click = [self](const std::string& placement) {
        if (RewardedAdsButton* button = self.Get()) button->OnShowClick(placement);
    };
    listener.on_complete = [self](const std::string& placement, VideoCompletion completion) {
        if (RewardedAdsButton* button = self.Get()) button->OnShowComplete(placement, completion);
    };
    return listener;
}

void RewardedAdsButton::OnAdLoaded(const std::string& placement) {
    // A report for another placement leaves the flag as it was.
    if (placement == _adUnitId) _isLoaded = true;
}

void RewardedAdsButton::OnAdFailedToLoad(const std::string& /*placement*/,
                                         const AdError& /*error*/) {
    _isLoaded = false;
}

void RewardedAdsButton::OnShowComplete(const std::string& placement, VideoCompletion completion) {
    // True needs both this button's placement and a Completed video; a skipped one answers false.
    Answer(placement == _adUnitId && completion == VideoCompletion::Completed);
    if (placement != _adUnitId) return;
    // Watched or skipped, the placement is used up: it is loaded again, or the next press would
    // find nothing to show.
    _isLoaded = false;
    LoadVideo();
}

// A placement that failed to show counts as not loaded, so until the new load succeeds IsLoaded
// rests on the display ad alone.
void RewardedAdsButton::OnShowFailure(const std::string& /*placement*/, const AdError& /*error*/) {
    Answer(false);
    _isLoaded = false;
    LoadVideo();
}

// Taking the callback out before running it makes a second report do nothing, and lets the
// callback call ShowAd again without its new callback being cleared afterwards.
void RewardedAdsButton::Answer(bool is_rewarded) {
    if (auto callback = std::exchange(_callback, nullptr)) callback(is_rewarded);
}

}  // namespace kestrune
