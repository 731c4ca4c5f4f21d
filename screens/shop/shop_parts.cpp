// What the shop and the free-credits screen share: the credit display, the store's prices, the
// free-coins video, the hourly-bonus button and the close.
#include <string>

#include "platform/core/element.hpp"
#include "platform/input/button.hpp"
#include "platform/ui/label.hpp"
#include "screens/button_controller.hpp"
#include "screens/credit_display.hpp"
#include "screens/element_placing.hpp"
#include "screens/screen_builder.hpp"
#include "screens/shop/shop_texts.hpp"
#include "session/game.hpp"

namespace kestrune {
namespace {

constexpr Vec2 PLATE_SIZE{540, 60};
// The figures take the plate right of its caption, so the row of unlit 8s never runs under
// "CREDITS".
constexpr Vec2 DIGITS_BOX{350, 100};
constexpr Vec2 DIGITS_AT{75, 5};  // from the caption's right edge to the plate's inner edge
constexpr float DIGITS_SLACK = 10;

}  // namespace

Ref<Number> Game::AddCreditDisplay(Element& panel, Vec2 position, CreditScreen screen) {
    const CreditDisplay display = kestrune::AddCreditDisplay(ScreenBuilder(Factory()), panel,
                                                             {.position = position,
                                                              .plate_size = PLATE_SIZE,
                                                              .caption = "CREDITS",
                                                              .text = FormatGrouped(Credit()),
                                                              .digits_size = DIGITS_BOX,
                                                              .digits_at = DIGITS_AT,
                                                              .slack = DIGITS_SLACK});
    return AddCreditCounter(display.live, screen);
}

void Game::RefreshPrices() {
    // A price the store cannot give (not ready, no such product) or gives unusable keeps the
    // last one known.
    TakeStorePrices(PRICES, PREFIX, [this](std::string_view id) { return ProductPrice(id); });
    Write(Prefs(), PricesKey(), JoinBars(PRICES));
}

void Game::AddFreeCoinsVideo(Element& button) {
    AttachRewardedVideo(button);
    Button* clickable = button.GetComponent<Button>();
    if (clickable == nullptr) return;
    clickable->AddClick([this, shown = button.GetRef()] {
        Element* video = shown.Get();
        if (video == nullptr) return;
        PlaySound(sounds.buttonSound, 1);
        ShowRewardedVideo(*video, [this](bool is_watched) { OnFreeCoinsVideoDone(is_watched); });
    });
}

void Game::OnFreeCoinsVideoDone(bool is_watched) {
    // A video closed early, failed or not there pays nothing and says nothing.
    if (!is_watched || shopView == nullptr) return;
    // The credits come with the message's OK, not before.
    ShowAlert(*shopView, "FREE CREDITS EARNED", FreeCreditsEarnedBody(AD_REWARD), "OK",
              [this] { GetAdReward(); });
}

void Game::KeepHourlyButton(Element& button, Label* caption, Ref<ButtonController>& kept_button,
                            Ref<Label>& kept_text) {
    kept_button = &button.AddComponent<ButtonController>().Init(nullptr, caption, nullptr);
    kept_text = caption;
    if (Button* clickable = button.GetComponent<Button>()) clickable->SetInteractable(isHourly);
}

void Game::SetCreditCountersNow() {
    RefreshCreditCounters({.main = CounterUpdate::Set,
                           .game = CounterUpdate::Set,
                           .free = CounterUpdate::Set,
                           .shop = CounterUpdate::Set,
                           .credit = Credit()});
}

void Game::CloseWithAdCadence(Ref<Element> dimmer, Ref<Element> panel) {
    _ads.isNoAD = isNoAD;
    GetPopups().CloseWithAdCadence(dimmer, panel);
}

}  // namespace kestrune
