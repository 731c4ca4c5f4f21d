// What the shop and the free-credits screen share: the credit display, the store's prices, the
// free-coins video and the close.
#include <string>

#include "platform/core/element.hpp"
#include "platform/input/button.hpp"
#include "platform/ui/label.hpp"
#include "screens/button_controller.hpp"
#include "screens/credit_display.hpp"
#include "screens/element_placing.hpp"
#include "screens/screen_builder.hpp"
#include "screens/shop/shop_screens.hpp"
#include "screens/shop/shop_texts.hpp"
#include "session/economy/economy_tables.hpp"
#include "session/game.hpp"
#include "session/state/credit_observers.hpp"

namespace kestrune {
namespace {

constexpr Vec2 PLATE_SIZE{540, 60};
// The figures take the plate right of its caption, so the row of unlit 8s never runs under
// "CREDITS".
constexpr Vec2 DIGITS_BOX{350, 100};
constexpr Vec2 DIGITS_AT{75, 5};  // from the caption's right edge to the plate's inner edge
constexpr float DIGITS_SLACK = 10;

}  // namespace

Ref<Number> ShopScreens::AddCreditDisplay(Element& panel, Vec2 position, CreditScreen screen) {
    const CreditDisplay display = kestrune::AddCreditDisplay(ScreenBuilder(_game.Factory()), panel,
                                                             {.position = position,
                                                              .plate_size = PLATE_SIZE,
                                                              .caption = "CREDITS",
                                                              .text = FormatGrouped(_game.Credit()),
                                                              .digits_size = DIGITS_BOX,
                                                              .digits_at = DIGITS_AT,
                                                              .slack = DIGITS_SLACK});
    return _game.AddCreditCounter(display.live, screen);
}

void ShopScreens::RefreshPrices() {
    // A price the store cannot give (not ready, no such product) or gives unusable keeps the
    // last one known.
    Game& game = _game;
    TakeStorePrices(game.PRICES, Game::PREFIX,
                    [&game](std::string_view id) { return game.ProductPrice(id); });
    Write(game.Prefs(), PricesKey(), JoinBars(game.PRICES));
}

void ShopScreens::AddFreeCoinsVideo(Element& button) {
    _game.AttachRewardedVideo(button);
    Button* clickable = button.GetComponent<Button>();
    if (clickable == nullptr) return;
    clickable->AddClick([this, shown = button.GetRef()] {
        Element* video = shown.Get();
        if (video == nullptr) return;
        _game.PlaySound(_game.sounds.buttonSound, 1);
        _game.ShowRewardedVideo(*video,
                                [this](bool is_watched) { OnFreeCoinsVideoDone(is_watched); });
    });
}

void ShopScreens::OnFreeCoinsVideoDone(bool is_watched) {
    // A video closed early, failed or not there pays nothing and says nothing.
    Game& game = _game;
    if (!is_watched || game.shopView == nullptr) return;
    // The credits come with the message's OK, not before.
    game.ShowAlert(*game.shopView, "FREE CREDITS EARNED", FreeCreditsEarnedBody(AD_REWARD), "OK",
                   [&game] { game.GetAdReward(); });
}

void ShopScreens::SetCreditCountersNow() {
    _game.RefreshCreditCounters({.main = CounterUpdate::Set,
                                 .game = CounterUpdate::Set,
                                 .free = CounterUpdate::Set,
                                 .shop = CounterUpdate::Set,
                                 .credit = _game.Credit()});
}

void ShopScreens::CloseWithAdCadence(Ref<Element> dimmer, Ref<Element> panel) {
    _game.ad_cadence.isNoAD = _game.isNoAD;
    _game.GetPopups().CloseWithAdCadence(dimmer, panel);
}

// The design's operations of these screens, on the controller.
void Game::ShowShop() {
    _shop->ShowShop();
}

void Game::ShowFree() {
    _shop->ShowFree();
}

void Game::OnFreeCoinsVideoDone(bool is_watched) {
    _shop->OnFreeCoinsVideoDone(is_watched);
}

}  // namespace kestrune
