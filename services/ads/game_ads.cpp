// The ads: the controller's part and the operations the controller forwards to it.
#include "services/ads/game_ads.hpp"

#include <functional>
#include <utility>

#include "platform/core/element.hpp"
#include "services/ads/display_ads_script.hpp"
#include "services/ads/rewarded_ads_button.hpp"
#include "services/ads/video_ads_script.hpp"
#include "session/economy/economy_tables.hpp"
#include "session/game.hpp"
#include "session/state/player_wallet.hpp"

namespace kestrune {

void Game::StartAds() {
    _game_ads->StartAds();
}
void Game::ShowInterstitial(std::function<void()> callback) {
    _game_ads->ShowInterstitial(std::move(callback));
}
void Game::AttachRewardedVideo(Element& button) {
    _game_ads->AttachRewardedVideo(button);
}
void Game::ShowRewardedVideo(Element& button, std::function<void(bool)> on_done) {
    _game_ads->ShowRewardedVideo(button, std::move(on_done));
}
void Game::GetAdReward() {
    _game_ads->GetAdReward();
}
bool Game::IsConsentFormAvailable() const {
    return _game_ads->IsConsentFormAvailable();
}
void Game::ShowPrivacyOptionsForm() {
    _game_ads->ShowPrivacyOptionsForm();
}

GameAds::GameAds(Game& game, AdNetworks networks) : _game(game), _ad_networks(networks) {}

void GameAds::StartAds() {
    // The banner and interstitial service; the first banner's height resizes the views.
    if (_ad_networks.display != nullptr) {
        auto& display = _game.GetElement().AddComponent<DisplayAdsScript>(*_ad_networks.display,
                                                                          _ad_networks.consent);
        _displayAds = &display;
        display.InitAds([this](float height) { _game.ResizeViews(height, true); });
    }
    // The video service, loading its interstitial as soon as it has started.
    if (_ad_networks.video != nullptr) {
        auto& video = _game.GetElement().AddComponent<VideoAdsScript>(*_ad_networks.video);
        _videoAds = &video;
        video.InitializeAds(true);
    }
}

void GameAds::ShowInterstitial(std::function<void()> callback) {
    DisplayAdsScript* display = _displayAds.Get();
    if (display != nullptr && display->IsActiveAndEnabled() && display->IsInterstitialLoaded()) {
        display->ShowInterstitial(std::move(callback));
        return;
    }
    // A display interstitial that found none last time is asked for again now, for the next
    // one due.
    if (display != nullptr && display->IsActiveAndEnabled()) display->RequestInterstitialIfNone();
    if (VideoAdsScript* video = _videoAds.Get(); video != nullptr && video->IsAvailable()) {
        video->ShowAd(std::move(callback));
        return;
    }
    if (callback) callback();
}

void GameAds::AttachRewardedVideo(Element& button) {
    if (_ad_networks.display == nullptr && _ad_networks.video == nullptr) return;
    button.AddComponent<RewardedAdsButton>(_ad_networks.display, _ad_networks.video).LoadAd();
}

void GameAds::ShowRewardedVideo(Element& button, std::function<void(bool)> on_done) {
    if (RewardedAdsButton* video = button.GetComponent<RewardedAdsButton>()) {
        video->ShowAd(std::move(on_done));
        return;
    }
    if (on_done) on_done(false);
}

void GameAds::GetAdReward() {
    _game.PlaySound(_game.sounds.creditSound, 1, 0.1f);
    // Saved, and every credit counter that exists counts up to the new credits.
    _game.wallet.ChangeCredit(CreditEvent::RewardedVideo, AD_REWARD);
}

bool GameAds::IsConsentFormAvailable() const {
    const DisplayAdsScript* display = _displayAds.Get();
    return display != nullptr && display->IsConsentFormAvailable();
}

void GameAds::ShowPrivacyOptionsForm() {
    if (DisplayAdsScript* display = _displayAds.Get()) display->ShowPrivacyOptionsForm();
}

}  // namespace kestrune
