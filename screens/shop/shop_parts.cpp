// What the shop and the free-credits screen share: the credit display, the store's prices, the
// free-coins video and the close.
#include <algorithm>
#include <string>

#include "platform/core/element.hpp"
#include "platform/input/button.hpp"
#include "platform/ui/label.hpp"
#include "screens/button_controller.hpp"
#include "screens/element_placing.hpp"
#include "screens/shop/shop_texts.hpp"
#include "session/game.hpp"

namespace kestrune {
namespace {

constexpr Vec2 PLATE_SIZE{540, 60};
constexpr Vec2 DIGITS_BOX{350, 100};
constexpr Vec2 DIGITS_AT{75, 5};  // from the caption's right edge to the plate's inner edge
// Of the plate's height, what the seven-segment figures may fill.
constexpr float DIGITS_HEIGHT_SHARE = 0.7f;
constexpr float DIGITS_SLACK = 10;
constexpr Color UNLIT_DIGITS = Color::Bytes(100, 90, 90, 0.5f);
constexpr Color LIT_DIGITS = Color::Bytes(255, 0, 0);
constexpr Color LIT_DIGITS_OUTLINE = Color::Bytes(150, 0, 0);

}  // namespace

Ref<Number> Game::AddCreditDisplay(Element& panel, Vec2 position) {
    const ElementFactory& f = Factory();
    Element& plate =
        AddAt(panel, f.CreateImage("CreditNumberBG", "Images/number_bg", PLATE_SIZE), position);
    // The figures take the plate right of its caption, so the row of unlit 8s never runs under
    // "CREDITS".
    Element& unlit = AddAt(plate,
                           f.CreateLabel("", NUMBER_FONT, "888,888,888,888", 45, UNLIT_DIGITS,
                                         DIGITS_BOX, TextAnchor::MiddleRight),
                           DIGITS_AT);
    AddAt(plate,
          f.CreateLabel("", COMMON_FONT, "CREDITS", 32, WHITE, {140, 60}, TextAnchor::MiddleRight),
          {-PLATE_SIZE.x / 2 + 90, 0});
    Element& lit = AddAt(plate,
                         f.CreateLabel("CreditNumber", NUMBER_FONT, FormatGrouped(Credit()), 45,
                                       LIT_DIGITS, DIGITS_BOX, TextAnchor::MiddleRight),
                         DIGITS_AT);
    Outlined(lit, {LIT_DIGITS_OUTLINE, 1});
    // The live figure lies on the unlit 8s segment for segment: both take the size at which
    // the row of 8s fits, and no more than the plate's height holds. Their boxes then grow a
    // little to the left, so that the 8s, set at the screen's own scale, still fit at that size
    // and are not shrunk below the live figure.
    if (Label* eights = LabelOf(unlit)) {
        const int size = std::min(eights->LayOut().font_size,
                                  static_cast<int>(PLATE_SIZE.y * DIGITS_HEIGHT_SHARE));
        for (Element* digits : {&unlit, &lit}) {
            Label* label = LabelOf(*digits);
            if (label == nullptr || size <= 0) continue;
            label->font_size = size;
            label->best_fit_max = size;
            digits->size.x += DIGITS_SLACK;
            digits->position.x -= DIGITS_SLACK / 2;
        }
    }
    return AddCreditCounter(lit);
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
