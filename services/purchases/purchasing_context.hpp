#pragma once

#include <optional>

#include "platform/store/receipt.hpp"

namespace kestrune {

class OnlineServicesCore;
class StoreService;

// What the program hands the controller for purchases: the store, the online-services core the
// store waits for, and the store's public key that receipts are checked against (a setting:
// the game holds no key of its own). Without a store there are no purchases.
struct PurchasingContext {
    StoreService* store = nullptr;
    OnlineServicesCore* services_core = nullptr;
    std::optional<StorePublicKey> store_public_key{};
};

}  // namespace kestrune
