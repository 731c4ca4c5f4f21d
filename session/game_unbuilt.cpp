// Parts of the controller that are not built yet. Each stub only records that it was called
// (so tests can see the calls reach it); the issue that builds a part deletes its stubs here.
// A stub that owes its caller an answer gives the one of a service with nothing to offer.
#include "session/game.hpp"

namespace kestrune {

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

}  // namespace kestrune
