// Parts of the controller that are not built yet. Each stub only records that it was called
// (so tests can see the calls reach it); the issue that builds a part deletes its stubs here.
// A stub that owes its caller an answer gives the one of a service with nothing to offer: an
// interstitial that is not ready runs its callback at once, a video that is not ready reports
// that it was not watched.
#include "session/game.hpp"

namespace kestrune {

void Game::InitMainView() {
    unbuilt_calls.push_back("InitMainView");
}

void Game::OnBack() {
    unbuilt_calls.push_back("OnBack");
}

void Game::GoLobby() {
    unbuilt_calls.push_back("GoLobby");
}

void Game::UpdateTimer() {
    unbuilt_calls.push_back("UpdateTimer");
}

void Game::GetHourly() {
    unbuilt_calls.push_back("GetHourly");
}

void Game::ShowDaily() {
    unbuilt_calls.push_back("ShowDaily");
}

void Game::GetDaily() {
    unbuilt_calls.push_back("GetDaily");
}

void Game::SendNotifications() {
    unbuilt_calls.push_back("SendNotifications");
}

Sequence Game::RequestNotificationPermission() {
    unbuilt_calls.push_back("RequestNotificationPermission");
    co_return;
}

void Game::ShowAlert(Element& /*parent*/, std::string_view /*title*/, std::string_view /*body*/,
                     std::string_view /*ok*/, std::function<void()> /*callback*/) {
    unbuilt_calls.push_back("ShowAlert");
}

void Game::ShowConfirm(Element& /*parent*/, std::string_view /*title*/, std::string_view /*body*/,
                       std::string_view /*ok*/, std::string_view /*cancel*/,
                       std::function<void(bool)> /*callback*/) {
    unbuilt_calls.push_back("ShowConfirm");
}

void Game::ShowReviewAlert(Element& /*parent*/, bool /*review*/) {
    unbuilt_calls.push_back("ShowReviewAlert");
}

void Game::ShowShop() {
    unbuilt_calls.push_back("ShowShop");
}

void Game::ShowFree() {
    unbuilt_calls.push_back("ShowFree");
}

void Game::ShowVIP() {
    unbuilt_calls.push_back("ShowVIP");
}

void Game::ShowVIPPromotion() {
    unbuilt_calls.push_back("ShowVIPPromotion");
}

Sequence Game::InitializePurchasing() {
    unbuilt_calls.push_back("InitializePurchasing");
    co_return;
}

void Game::ResultBuyItem(int32_t /*resultCode*/, std::string_view /*resultMessage*/) {
    unbuilt_calls.push_back("ResultBuyItem");
}

void Game::ShowInterstitial(std::function<void()> callback) {
    unbuilt_calls.push_back("ShowInterstitial");
    if (callback) callback();
}

void Game::ShowRewardedVideo(std::function<void(bool)> on_done) {
    unbuilt_calls.push_back("ShowRewardedVideo");
    if (on_done) on_done(false);
}

void Game::GetAdReward() {
    unbuilt_calls.push_back("GetAdReward");
}

void Game::ShowPaytable(Theme /*theme*/) {
    unbuilt_calls.push_back("ShowPaytable");
}

void Game::ShowInfo(Element& /*view*/) {
    unbuilt_calls.push_back("ShowInfo");
}

void Game::OnLeaderBoard() {
    unbuilt_calls.push_back("OnLeaderBoard");
}

void Game::OnAchievement() {
    unbuilt_calls.push_back("OnAchievement");
}

void Game::ReportSpinResult(int64_t /*win_all*/) {
    unbuilt_calls.push_back("ReportSpinResult");
}

Sequence Game::WWWBannerInfo() {
    unbuilt_calls.push_back("WWWBannerInfo");
    co_return;
}

void Game::OnReview() {
    unbuilt_calls.push_back("OnReview");
}

void Game::OnCompany() {
    unbuilt_calls.push_back("OnCompany");
}

}  // namespace kestrune
