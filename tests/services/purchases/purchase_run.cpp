/*
 * Starts a game with the sandbox store configured and drives its shop pop-ups as a player would.
 * The base is built first, then the player's figures are written, then the game starts; tests call
 * UntilReady() before buying, and find pop-ups by title to read or tap them.
 */
#include "tests/services/purchases/purchase_run.hpp"

#include "platform/core/element.hpp"
#include "services/purchases/game_purchases.hpp"
#include "services/purchases/iap_manager.hpp"
#include "session/state/stored_keys.hpp"

namespace kestrune::testing {
namespace {

// Moves the game options and catalogue out of `options`; credit and vip stay behind for the
// constructor body to read.
TestGameOptions WithStore(PurchaseRunOptions& options) {
    TestGameOptions game = std::move(options.game);
    game.store = options.store;
    game.store_catalogue = std::move(options.catalogue);
    return game;
}

}  // namespace

PurchaseRun::PurchaseRun(const std::filesystem::path& folder, PurchaseRunOptions options)
    : TestGame(folder, WithStore(options)) {
    // Written before Start() so that the starting game loads them.
    if (options.credit) Write(prefs(), CreditKey(), *options.credit);
    if (options.vip) Write(prefs(), VIPKey(), *options.vip);
    Start();
}

bool PurchaseRun::UntilReady() {
    const auto is_ready = [this] {
        IAPManager* iap = game().GetGamePurchases().iapManager();
        return iap != nullptr && iap->IsInitialized();
    };
    WaitUntil(is_ready, 1);
    app().Frames(2);  // what the store kept is handed over right after
    return is_ready();
}

std::vector<std::string> PurchaseRun::ShopTitles() {
    std::vector<std::string> titles;
    const Element* shop = game().shopView;
    for (std::size_t i = 0; shop != nullptr && i < shop->ChildCount(); ++i) {
        titles.push_back(TextOf(&shop->Child(i), "Title"));
    }
    return titles;
}

Element* PurchaseRun::ShopPopup(std::string_view title) {
    const Element* shop = game().shopView;
    // Counts down to 1 and reads Child(i - 1), as an unsigned index cannot go below zero.
    for (std::size_t i = shop != nullptr ? shop->ChildCount() : 0; i > 0; --i) {
        Element& popup = shop->Child(i - 1);
        if (TextOf(&popup, "Title") == title) return &popup;
    }
    return nullptr;
}

bool PurchaseRun::Press(std::string_view title, std::string_view caption_name) {
    Element* popup = ShopPopup(title);
    Element* caption = popup != nullptr ? popup->Find(caption_name) : nullptr;
    if (caption == nullptr || caption->Parent() == nullptr) return false;
    // The name finds the caption, so the tap goes to its parent's position.
    app().Tap(caption->Parent()->World().position);
    return true;
}

}  // namespace kestrune::testing
