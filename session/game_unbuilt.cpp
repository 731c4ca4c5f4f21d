// Parts of the controller that are not built yet. Each stub only records that it was called
// (so tests can see the calls reach it); the issue that builds a part deletes its stubs here.
// A stub that owes its caller an answer gives the one of a service with nothing to offer: an
// interstitial that is not ready runs its callback at once, a video that is not ready reports
// that it was not watched.
#include "session/game.hpp"

namespace kestrune {

void Game::StartAds() {
    unbuilt_calls.push_back("StartAds");
}

void Game::ShowInterstitial(std::function<void()> callback) {
    unbuilt_calls.push_back("ShowInterstitial");
    if (callback) callback();
}

void Game::AttachRewardedVideo(Element& /*button*/) {
    unbuilt_calls.push_back("AttachRewardedVideo");
}

void Game::ShowRewardedVideo(Element& /*button*/, std::function<void(bool)> on_done) {
    unbuilt_calls.push_back("ShowRewardedVideo");
    if (on_done) on_done(false);
}

void Game::GetAdReward() {
    unbuilt_calls.push_back("GetAdReward");
}

// The consent service of the ads: until it is wired in there is no form, so the options screen
// builds no privacy-options button.
bool Game::IsConsentFormAvailable() {
    unbuilt_calls.push_back("IsConsentFormAvailable");
    return false;
}

void Game::ShowPrivacyOptionsForm() {
    unbuilt_calls.push_back("ShowPrivacyOptionsForm");
}

}  // namespace kestrune
