// The VIP offer for players without a rank: what the first rank adds, and pack 4 bought
// straight from here, whose VIP points reach that rank.
#include <string>

#include "platform/core/element.hpp"
#include "screens/element_placing.hpp"
#include "screens/shop/shop_texts.hpp"
#include "screens/vip/vip_texts.hpp"
#include "session/game.hpp"

namespace kestrune {
namespace {

constexpr Vec2 PANEL_SIZE{600, 760};
constexpr Color INNER_PANEL{1, 1, 1, 0.5f};
// The offer's pack, at its index in the pack tables.
constexpr int32_t OFFER_PACK = 4;
constexpr auto OFFER_INDEX = static_cast<size_t>(OFFER_PACK - 1);

}  // namespace

void Game::ShowVIPPromotion() {
    OnHoldButton(false);
    if (shopView == nullptr) return;
    const ElementFactory& f = Factory();
    const Popups& popups = GetPopups();
    Element& dimmer = popups.AddDimmer(*shopView, "VIP Promotion", WIN_SIZE);
    Element& panel = popups.AddPanel(dimmer, PANEL_SIZE, SAFE_POSITION, BANNER_HEIGHT);
    popups.AddCloseButton(panel, {290, 370}, [whole = dimmer.GetRef()] {
        if (Element* offer = whole.Get()) offer->Destroy();
    });
    AddAt(panel, f.CreateImage("", "Images/vip_title", {0, 0}), {0, 290});

    Element& inner =
        AddAt(panel, f.CreateImage("", "Images/popup", {540, 340}, INNER_PANEL), {0, 10});
    popups.AddTitlePlate(inner, "BECOME A VIP", {0, 155});
    auto line = [&](Element& parent, std::string_view name, const std::string& text, int size,
                    Vec2 box, Vec2 position, float line_space = 1) {
        Outlined(AddAt(parent,
                       f.CreateLabel(name, COMMON_FONT, text, size, WHITE, box,
                                     TextAnchor::MiddleCenter, line_space),
                       position));
    };
    line(inner, "DailyShare", VIPOfferDailyText(VIP_BONUS_DAILY[1]), 30, {500, 150}, {0, 75});
    line(inner, "PurchaseShare", VIPOfferPurchaseText(VIP_BONUS_IAP[1]), 30, {540, 150}, {0, -10});
    line(inner, "BonusCoins", VIPOfferBonusCoinsText(BONUSRATE[OFFER_INDEX], COINS[OFFER_INDEX]),
         25, {500, 150}, {0, -105}, 0.9f);
    line(panel, "OfferPrice", VIPOfferPriceText(PRICES[OFFER_INDEX]), 40, {500, 150}, {0, -210});

    auto about = [this, whole = dimmer.GetRef()] {
        PlaySound(sounds.buttonSound, 1);
        if (Element* offer = whole.Get()) offer->Destroy();
        ShowVIP();
    };
    AddAt(panel, f.CreateButton("VIPInfo", "Images/bt_i", {0, 0}, about), {220, -315});
    // The offer stays open while the store works; a completed purchase clears the view and
    // ends in the shop.
    auto join = [this] {
        PlaySound(sounds.buttonSound, 1);
        PurchaseProduct(PackProductId(PREFIX, OFFER_PACK));
    };
    Element& buy =
        AddAt(panel, f.CreateButton("JoinNow", "Images/bt_green", {340, 80}, join), {0, -315});
    Outlined(AddAt(
        buy,
        f.CreateLabel("", BOLD_FONT, "JOIN NOW!", 40, WHITE, {340, 70}, TextAnchor::MiddleCenter),
        {0, 0}));
}

}  // namespace kestrune
