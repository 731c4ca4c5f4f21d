// Parts of the controller that are not built yet. Each stub only records that it was called
// (so tests can see the calls reach it); the issue that builds a part deletes its stubs here.
// A stub that owes its caller an answer gives the one of a service with nothing to offer: an
// interstitial that is not ready runs its callback at once.
#include "session/game.hpp"

namespace kestrune {

void Game::SetTheme(Theme /*theme*/) {
    unbuilt_calls.push_back("SetTheme");
}

void Game::OnSpin() {
    unbuilt_calls.push_back("OnSpin");
}

void Game::OnHoldButton(bool /*held*/) {
    unbuilt_calls.push_back("OnHoldButton");
}

void Game::StartSpin() {
    unbuilt_calls.push_back("StartSpin");
}

void Game::SpinReels() {
    unbuilt_calls.push_back("SpinReels");
}

void Game::OnReelBroke(ReelCode /*code*/) {
    unbuilt_calls.push_back("OnReelBroke");
}

void Game::OnReelStopped(ReelCode /*code*/) {
    unbuilt_calls.push_back("OnReelStopped");
}

void Game::OnReelAdjusted(ReelCode /*code*/) {
    unbuilt_calls.push_back("OnReelAdjusted");
}

Sequence Game::AdjustReel(int32_t /*machine*/, int32_t /*reel*/) {
    unbuilt_calls.push_back("AdjustReel");
    co_return;
}

void Game::StopSpin() {
    unbuilt_calls.push_back("StopSpin");
}

void Game::UpdateResult() {
    unbuilt_calls.push_back("UpdateResult");
}

void Game::OnBetPlus() {
    unbuilt_calls.push_back("OnBetPlus");
}

void Game::OnBetMinus() {
    unbuilt_calls.push_back("OnBetMinus");
}

Sequence Game::StartBonusSpin() {
    unbuilt_calls.push_back("StartBonusSpin");
    co_return;
}

void Game::OnBonusStopped() {
    unbuilt_calls.push_back("OnBonusStopped");
}

void Game::InitGameView(Theme /*theme*/) {
    unbuilt_calls.push_back("InitGameView");
}

Sequence Game::RunLineEffect(int32_t /*machine*/, int32_t /*payline*/) {
    unbuilt_calls.push_back("RunLineEffect");
    co_return;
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

void Game::StartAds() {
    unbuilt_calls.push_back("StartAds");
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

void Game::GetAdReward() {
    unbuilt_calls.push_back("GetAdReward");
}

void Game::SignInSilently() {
    unbuilt_calls.push_back("SignInSilently");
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

}  // namespace kestrune
