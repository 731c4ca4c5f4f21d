// Parts of the controller that are not built yet. Each stub only records that it was called
// (so tests can see the calls reach it); the issue that builds a part deletes its stubs here.
// A stub that owes its caller an answer gives the one of a service with nothing to offer.
#include "session/game.hpp"

namespace kestrune {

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

void Game::PurchaseProduct(std::string_view /*product_id*/) {
    unbuilt_calls.push_back("PurchaseProduct");
}

std::optional<std::string> Game::ProductPrice(std::string_view /*product_id*/) {
    unbuilt_calls.push_back("ProductPrice");
    return std::nullopt;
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
