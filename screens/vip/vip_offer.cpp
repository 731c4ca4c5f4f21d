// The VIP offer for players without a rank: what the first rank adds, and pack 4 bought
// straight from here, whose VIP points reach that rank.
#include <string>

#include "platform/core/element.hpp"
#include "screens/element_placing.hpp"
#include "screens/screen_builder.hpp"
#include "screens/shop/shop_texts.hpp"
#include "screens/vip/vip_screens.hpp"
#include "screens/vip/vip_texts.hpp"
#include "session/economy/economy_tables.hpp"
#include "session/game.hpp"

namespace kestrune {
namespace {

constexpr Color INNER_PANEL{1, 1, 1, 0.5f};
// The offer's pack, at its index in the pack tables.
constexpr int32_t OFFER_PACK = 4;
constexpr auto OFFER_INDEX = static_cast<size_t>(OFFER_PACK - 1);

// ---- the screen's layout: every element's place, size and sprite -------------------------
constexpr Vec2 PANEL_SIZE{600, 760};
constexpr Vec2 CLOSE_AT{290, 370};
constexpr Vec2 PLATE_AT{0, 155};  // "BECOME A VIP", on the inner panel

struct OfferLayout {
    ImageSpec title;
    ImageSpec inner;
    LabelSpec daily;     // on the inner panel
    LabelSpec purchase;  // on the inner panel
    LabelSpec bonus;     // on the inner panel
    LabelSpec price;
    ButtonSpec about;
    ButtonSpec join;
    LabelSpec join_caption;
};

// A white outlined line of the offer.
LabelSpec Line(std::string name, std::string text, int size, Vec2 box, Vec2 position,
               float line_space = 1) {
    return {.name = std::move(name),
            .text = std::move(text),
            .font_size = size,
            .size = box,
            .line_space = line_space,
            .position = position,
            .outline = CAPTION_OUTLINE};
}

OfferLayout Layout(std::string_view price) {
    return {
        .title = {.sprite = "Images/vip_title", .position = {0, 290}},
        .inner = {.sprite = "Images/popup",
                  .position = {0, 10},
                  .size = {540, 340},
                  .color = INNER_PANEL},
        .daily = Line("DailyShare", VIPOfferDailyText(VIP_BONUS_DAILY[1]), 30, {500, 150}, {0, 75}),
        .purchase =
            Line("PurchaseShare", VIPOfferPurchaseText(VIP_BONUS_IAP[1]), 30, {540, 150}, {0, -10}),
        .bonus =
            Line("BonusCoins", VIPOfferBonusCoinsText(BONUSRATE[OFFER_INDEX], COINS[OFFER_INDEX]),
                 25, {500, 150}, {0, -105}, 0.9f),
        .price = Line("OfferPrice", VIPOfferPriceText(price), 40, {500, 150}, {0, -210}),
        .about = {.name = "VIPInfo", .sprite = "Images/bt_i", .position = {220, -315}},
        .join = {.name = "JoinNow",
                 .sprite = "Images/bt_green",
                 .position = {0, -315},
                 .size = {340, 80}},
        .join_caption = {.font = BOLD_FONT,
                         .text = "JOIN NOW!",
                         .font_size = 40,
                         .size = {340, 70},
                         .outline = CAPTION_OUTLINE},
    };
}

}  // namespace

void VIPScreens::ShowVIPPromotion() {
    Game& game = _game;
    game.OnHoldButton(false);
    if (game.shopView == nullptr) return;
    const ScreenBuilder build(game.Factory());
    const Popups& popups = game.GetPopups();
    const OfferLayout layout = Layout(game.PRICES[OFFER_INDEX]);
    Element& dimmer = popups.AddDimmer(*game.shopView, "VIP Promotion", game.WIN_SIZE);
    Element& panel = popups.AddPanel(dimmer, PANEL_SIZE, game.SAFE_POSITION, game.BANNER_HEIGHT);
    popups.AddCloseButton(panel, CLOSE_AT, [whole = dimmer.GetRef()] {
        if (Element* offer = whole.Get()) offer->Destroy();
    });
    build.Add(panel, layout.title);

    Element& inner = build.Add(panel, layout.inner);
    popups.AddTitlePlate(inner, "BECOME A VIP", PLATE_AT);
    build.Add(inner, layout.daily);
    build.Add(inner, layout.purchase);
    build.Add(inner, layout.bonus);
    build.Add(panel, layout.price);

    auto about = [this, whole = dimmer.GetRef()] {
        _game.PlaySound(_game.sounds.buttonSound, 1);
        if (Element* offer = whole.Get()) offer->Destroy();
        ShowVIP();
    };
    build.Add(panel, layout.about, about);
    // The offer stays open while the store works; a completed purchase clears the view and
    // ends in the shop.
    auto join = [&game] {
        game.PlaySound(game.sounds.buttonSound, 1);
        game.PurchaseProduct(PackProductId(Game::PREFIX, OFFER_PACK));
    };
    build.Add(build.Add(panel, layout.join, join), layout.join_caption);
}

}  // namespace kestrune
