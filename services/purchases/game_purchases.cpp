// The controller's purchases: the store's services made when the controller is, the purchasing
// started at the end of the first frame, buying a pack, the packs' store prices, and the
// outcome of every purchase turned into credits, VIP points, screens and messages.
#include "services/purchases/game_purchases.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "screens/dialogs/dialogs.hpp"
#include "services/purchases/iap_manager.hpp"
#include "services/purchases/pack_purchase.hpp"
#include "services/purchases/purchase_ledger.hpp"
#include "services/purchases/services_initializer.hpp"
#include "session/economy/economy_tables.hpp"
#include "session/game.hpp"
#include "session/state/player_wallet.hpp"

namespace kestrune {
namespace {

// The question a purchase that raised the rank asks at once (a pop-up is open on the shop
// layer) or after its message's OK.
void AskAboutRankUp(Game& game) {
    if (game.shopView == nullptr) return;
    game.ShowConfirm(*game.shopView, "VIP RANK UP!",
                     RankUpBody(VIP_NAME[static_cast<std::size_t>(game.Rank())]), "OK", "LATER",
                     [&game](bool is_ok) {
                         if (!is_ok) return;
                         game.PlaySound(game.sounds.buttonSound, 1);
                         game.ShowVIP();
                     });
}

}  // namespace

Sequence Game::InitializePurchasing() {
    return _game_purchases->InitializePurchasing();
}
void Game::ResultBuyItem(int32_t resultCode, std::string_view resultMessage) {
    _game_purchases->ResultBuyItem(resultCode, resultMessage);
}
void Game::PurchaseProduct(std::string_view product_id) {
    _game_purchases->PurchaseProduct(product_id);
}
std::optional<std::string> Game::ProductPrice(std::string_view product_id) {
    return _game_purchases->ProductPrice(product_id);
}

GamePurchases::GamePurchases(Game& game) : _game(game) {}

void GamePurchases::AddPurchasingServices(PurchasingContext context,
                                          const std::filesystem::path& data_folder) {
    if (context.store == nullptr) return;
    Element& root = _game.GetElement();
    _servicesInitializer = &root.AddComponent<ServicesInitializer>(context.services_core);
    _iapManager = &root.AddComponent<IAPManager>(*context.store, context.store_public_key,
                                                 PurchaseLedger(data_folder / LEDGER_FILE_NAME),
                                                 [this] { return _game.VIP(); });
}

void GamePurchases::RetryInitialization() {
    if (_iapManager != nullptr) _iapManager->RetryInitialization();
}

Sequence GamePurchases::InitializePurchasing() {
    if (_iapManager == nullptr) co_return;
    // Before anything can change the VIP points (this runs in the first frame, before any
    // touch): a grant the last run was cut off in is settled from the points it saved.
    _iapManager->SettleInterruptedGrants();
    while (_servicesInitializer == nullptr || !_servicesInitializer->IsInitialized()) {
        co_await WaitFrames(1);
    }
    std::vector<std::string> ids;
    for (int32_t pack = 1; pack <= IAP_COUNT; ++pack) {
        ids.push_back(std::string(Game::PREFIX) + std::to_string(pack));
    }
    _iapManager->InitializePurchasing(ids,
                                      [this](int32_t resultCode, std::string_view resultMessage) {
                                          ResultBuyItem(resultCode, resultMessage);
                                      });
}

void GamePurchases::PurchaseProduct(std::string_view product_id) {
    if (_iapManager == nullptr) return;
    _iapManager->PurchaseProduct(product_id,
                                 [this](int32_t resultCode, std::string_view resultMessage) {
                                     ResultBuyItem(resultCode, resultMessage);
                                 });
}

std::optional<std::string> GamePurchases::ProductPrice(std::string_view product_id) {
    if (_iapManager == nullptr) return std::nullopt;
    const Product* product = _iapManager->LoadProduct(product_id);
    if (product == nullptr) return std::nullopt;
    return product->metadata.price_text;
}

void GamePurchases::ResultBuyItem(int32_t resultCode, std::string_view resultMessage) {
    Element* shopView = _game.shopView;
    if (resultCode != PURCHASE_SUCCEEDED) {
        if (shopView != nullptr) {
            _game.ShowAlert(*shopView, "Purchase Failed", resultMessage, "CLOSE", nullptr);
        }
        return;
    }
    const std::optional<int32_t> pack = PackNumberOf(resultMessage, Game::PREFIX, IAP_COUNT);
    if (!pack) return;  // not a coin pack
    const auto i = static_cast<std::size_t>(*pack - 1);
    // The rank held before this purchase sets its share, even when the purchase raises it.
    const int64_t amount = PackCreditsAtRank(COINS[i], BONUSRATE[i], VIP_BONUS_IAP[_game.Rank()]);
    const bool is_rank_up = _game.wallet.ChangeCredit(CreditEvent::PackBought, amount, BONUSVIP[i]);
    _game.RefreshVIPDisplays();
    if (shopView == nullptr) {
        // No shop layer to tell the player on.
    } else if (std::ranges::all_of(shopView->Children(),
                                   [](const auto& popup) { return IsDialog(*popup); })) {
        // No screen open: the shop was closed meanwhile, or the purchase was handed over at a
        // start. The message joins any the player has not answered yet.
        std::function<void()> after;
        if (is_rank_up) after = [this] { AskAboutRankUp(_game); };
        _game.ShowAlert(*shopView, "Purchase Completed!", PurchasedBody(amount), "OK",
                        std::move(after));
    } else {
        // A screen is open on the shop layer: it goes and the shop shows the new figures. The
        // messages and questions the player has not answered stay, in front of it, in their
        // order (an earned video reward, an earlier purchase's message).
        std::vector<Ref<Element>> waiting;
        for (std::size_t child = shopView->ChildCount(); child > 0; --child) {
            Element& popup = shopView->Child(child - 1);
            if (IsDialog(popup)) {
                waiting.insert(waiting.begin(), popup.GetRef());
            } else {
                popup.Destroy();
            }
        }
        _game.ShowShop();
        for (const Ref<Element>& dialog : waiting) {
            if (Element* shown = dialog.Get()) shown->MoveToFront();
        }
        if (is_rank_up) AskAboutRankUp(_game);
    }
    _game.PlaySound(_game.sounds.creditSound, 1);
}

}  // namespace kestrune
