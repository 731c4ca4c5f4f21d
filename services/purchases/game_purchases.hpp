#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/sequence.hpp"
#include "services/purchases/purchasing_context.hpp"

namespace kestrune {

class Game;
class IAPManager;
class ServicesInitializer;

// The controller's purchases: the store's two services on the root, the purchasing started at
// the end of the first frame, buying a pack, the packs' store prices, and the outcome of every
// purchase turned into credits, VIP points, screens and messages. The controller keeps the
// operations other parts call and forwards them here. Main thread only.
class GamePurchases {
  public:
    explicit GamePurchases(Game& game);

    // The store's two services on the root, as a scene would supply them, when the program
    // gives a store (otherwise there are none, and buying does nothing).
    void AddPurchasingServices(PurchasingContext context, const std::filesystem::path& data_folder);
    Sequence InitializePurchasing();
    // A store that could not be reached so far is asked again.
    void RetryInitialization();
    void ResultBuyItem(int32_t resultCode, std::string_view resultMessage);
    void PurchaseProduct(std::string_view product_id);
    std::optional<std::string> ProductPrice(std::string_view product_id);

    // None without a store.
    IAPManager* iapManager() const { return _iapManager; }

  private:
    Game& _game;
    IAPManager* _iapManager = nullptr;
    ServicesInitializer* _servicesInitializer = nullptr;
};

}  // namespace kestrune
