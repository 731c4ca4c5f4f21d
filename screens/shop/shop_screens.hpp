#pragma once

#include "platform/core/ref.hpp"
#include "platform/core/vec2.hpp"

namespace kestrune {

class Element;
class Game;
class Number;
enum class CreditScreen;

// The shop and the free-credits screen, with what they share: the credit display, the store's
// prices, the free-coins video and the close. Each screen is rebuilt whenever it opens; the
// shop sits on the shop layer with the VIP screens and the messages.
class ShopScreens {
  public:
    explicit ShopScreens(Game& game) : _game(game) {}
    ShopScreens(const ShopScreens&) = delete;
    ShopScreens& operator=(const ShopScreens&) = delete;

    // The six packs with their bonus, the VIP multiplier and the price, the VIP row that leads
    // to the VIP screens, the free-coins video and the hourly bonus.
    void ShowShop();
    // The hourly bonus, a rewarded video and the way to the shop, offered when the credits run
    // short or from the lobby.
    void ShowFree();

    // PRICES as the store has them now, each price it does not offer kept, and kept under
    // "Prices" for the next start.
    void RefreshPrices();
    // A free-coins video button: its rewarded video, and on a click the video, whose end
    // watched brings the "FREE CREDITS EARNED" message.
    void AddFreeCoinsVideo(Element& button);
    void OnFreeCoinsVideoDone(bool is_watched);
    // What every close of the shop and the free-credits screen does first: each credit counter
    // shows the credits at once.
    void SetCreditCountersNow();
    // The close that shows an interstitial every fifth time.
    void CloseWithAdCadence(Ref<Element> dimmer, Ref<Element> panel);

    // The counters of the two screens' credit displays, while the screen is there.
    Ref<Number> creditNumber_shop;
    Ref<Number> creditNumber_free;

  private:
    // The credit display of either screen on `panel`; its counter shows the credits at once and
    // follows them while the display is there.
    Ref<Number> AddCreditDisplay(Element& panel, Vec2 position, CreditScreen screen);

    Game& _game;
};

}  // namespace kestrune
