// The shop: the six packs of credits with their bonus, the VIP multiplier and the price, the
// VIP row that leads to the VIP screens, the free-coins video and the hourly bonus.
#include <string>

#include "platform/core/element.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/label.hpp"
#include "screens/element_placing.hpp"
#include "screens/shop/shop_texts.hpp"
#include "session/game.hpp"

namespace kestrune {
namespace {

constexpr Vec2 PANEL_SIZE{600, 900};
constexpr Color TOTAL_YELLOW = Color::Bytes(255, 235, 4);
constexpr Color VIP_WORD = Color::Bytes(243, 243, 99, 0.9f);
constexpr Color STRIKE_RED = Color::Bytes(255, 0, 0);
constexpr LabelOutline PRICE_OUTLINE{{0, 0, 0, 0.7f}, 1};
constexpr LabelOutline VIDEO_OUTLINE{Color::Bytes(128, 0, 0, 0.5f), 1};

// The badge over the popular pack and over the best value.
std::string_view PackMarker(int32_t index) {
    if (index == 3) return "Images/shop_hot";
    if (index == 5) return "Images/shop_best";
    return "";
}

void AddPackRow(Game& game, Element& panel, int32_t index) {
    const ElementFactory& f = game.Factory();
    const auto i = static_cast<size_t>(index);
    const int32_t rank = game.Rank();
    const std::string pack = std::to_string(index + 1);
    // The row and its buy button both buy; the shop stays open and the store's answer comes
    // back through ResultBuyItem.
    auto buy = [&game, id = PackProductId(Game::PREFIX, index + 1)] {
        game.PlaySound(game.sounds.buttonSound, 1);
        game.PurchaseProduct(id);
    };
    Element& row = AddAt(panel, f.CreateButton("Pack" + pack, "Images/shop_list", {540, 80}, buy),
                         {0, PackRowY(index)});
    AddAt(row, f.CreateImage("", "Images/coin_" + pack, {0, 0}), {-230, 0});
    if (const std::string_view marker = PackMarker(index); !marker.empty()) {
        AddAt(row, f.CreateImage("", marker, {0, 0}), {-250, 25});
    }
    AddAt(row,
          f.CreateLabel("Amount", COMMON_FONT, PackAmountText(COINS[i], BONUSRATE[i]), 28, WHITE,
                        {160, 80}, TextAnchor::MiddleRight, 0.85f),
          {-155, 0});
    AddAt(row,
          f.CreateLabel("Multiplier", COMMON_FONT,
                        PackMultiplierText(VIP_BONUS_IAP[static_cast<size_t>(rank)]), 25, WHITE,
                        {100, 60}, TextAnchor::MiddleCenter),
          {-25, 0});
    AddAt(row, f.CreateImage("", "Images/vip_icon", {27, 27}), {62, -20});
    AddAt(row,
          f.CreateLabel("Total", COMMON_FONT,
                        PackTotalText(COINS[i], BONUSRATE[i],
                                      VIP_BONUS_IAP[static_cast<size_t>(rank)], BONUSVIP[i]),
                        32, TOTAL_YELLOW, {160, 80}, TextAnchor::MiddleLeft, 0.85f),
          {105, 0});
    Element& button =
        AddAt(row, f.CreateButton("Buy" + pack, "Images/shop_buy", {120, 70}, buy), {225, 0});
    Outlined(AddAt(button,
                   f.CreateLabel("Price", COMMON_FONT, PackPriceText(ORIGINALS[i], game.PRICES[i]),
                                 28, WHITE, {140, 80}, TextAnchor::MiddleCenter, 0.9f),
                   {0, 5}),
             PRICE_OUTLINE);
    // A dash stretched across the old price.
    Element& strike = AddAt(
        button,
        f.CreateLabel("", COMMON_FONT, "—", 23, STRIKE_RED, {80, 60}, TextAnchor::MiddleCenter),
        {0, 17});
    strike.scale = {4, 1};
}

void AddVIPRow(Game& game, Element& panel, Ref<Element> dimmer) {
    const ElementFactory& f = game.Factory();
    const int32_t rank = game.Rank();
    // To the VIP screen, or the VIP offer for a player without a rank; the shop goes without
    // an interstitial.
    auto open = [&game, dimmer] {
        game.PlaySound(game.sounds.buttonSound, 1);
        if (Element* shop = dimmer.Get()) shop->Destroy();
        if (game.Rank() > 0) {
            game.ShowVIP();
        } else {
            game.ShowVIPPromotion();
        }
    };
    Element& row =
        AddAt(panel, f.CreateButton("VIPRow", "Images/bt_rect", {540, 50}, open), {0, -305});
    // A tall column over the multipliers of all six rows, which stay touchable through it.
    Element& column =
        AddAt(row, f.CreateImage("", "Images/shop_multiplier", {76, 570}), {-25, 285});
    if (Image* image = ImageOf(column)) image->is_raycast_target = false;
    AddAt(row, f.CreateImage("", "Images/vip_icon", {76, 76}), {-25, 0});
    Element& badge =
        AddAt(row, f.CreateImage("", "Images/vip_" + std::to_string(rank), {0, 0}), {-220, 0});
    badge.scale = {0.85f, 0.85f};
    AddAt(row, f.CreateLabel("", BOLD_FONT, "VIP", 37, VIP_WORD, {140, 60}, TextAnchor::MiddleLeft),
          {-100, 0});
    if (const auto progress = VIPRowProgressText(game.VIP(), rank, VIP_MIN)) {
        AddAt(row,
              f.CreateLabel("VIPProgress", COMMON_FONT, *progress, 20, WHITE, {250, 60},
                            TextAnchor::MiddleLeft),
              {150, 0});
    }
}

}  // namespace

void Game::ShowShop() {
    if (shopView == nullptr) return;
    const ElementFactory& f = Factory();
    const Popups& popups = GetPopups();
    Element& dimmer = popups.AddDimmer(*shopView, "Shop", WIN_SIZE);
    popups.AddLoadingText(dimmer);
    Element& panel = popups.AddPanel(dimmer, PANEL_SIZE, SAFE_POSITION, BANNER_HEIGHT);
    popups.AddCloseButton(panel, {285, 440},
                          [this, whole = dimmer.GetRef(), shown = panel.GetRef()] {
                              SetCreditCountersNow();
                              CloseWithAdCadence(whole, shown);
                          });
    popups.AddTitlePlate(panel, "BUY CREDITS", {0, 390});
    creditNumber_shop = AddCreditDisplay(panel, {0, 310}, CreditScreen::Shop);

    // The store's prices as it knows them now, kept for the next start before it answers.
    RefreshPrices();
    for (int32_t index = 0; index < IAP_COUNT; ++index)
        AddPackRow(*this, panel, index);
    AddVIPRow(*this, panel, dimmer.GetRef());

    Element& video =
        AddAt(panel, f.CreateButton("FreeCoinsVideo", "Images/bt_rect_red", {260, 80}, nullptr),
              {-140, -390});
    AddFreeCoinsVideo(video);
    AddAt(video, f.CreateImage("", "Images/shop_freecoins", {52, 50}), {-85, 0});
    Outlined(AddAt(video,
                   f.CreateLabel("", BOLD_FONT, "FREE COINS VIDEO", 28, WHITE, {200, 80},
                                 TextAnchor::MiddleCenter, 0.9f),
                   {30, 0}),
             VIDEO_OUTLINE);

    Element& hourly_button = AddAt(panel,
                                   f.CreateButton(
                                       "HourlyBonus", "Images/bt_rect_blue", {260, 80},
                                       [this] { GetHourly(); }, "", "Images/bt_rect_gray"),
                                   {140, -390});
    AddAt(hourly_button, f.CreateImage("", "Images/shop_bonuscoins", {57, 55}), {-85, 0});
    Outlined(AddAt(hourly_button,
                   f.CreateLabel("", BOLD_FONT, "HOURLY BONUS", 22, WHITE, {200, 80},
                                 TextAnchor::MiddleCenter, 0.9f),
                   {30, 20}));
    Element& caption =
        Outlined(AddAt(hourly_button,
                       f.CreateLabel("HourlyText", BOLD_FONT, isHourly ? "COLLECT" : "--:--", 32,
                                     WHITE, {200, 80}, TextAnchor::MiddleCenter),
                       {35, -10}));
    KeepHourlyButton(hourly_button, LabelOf(caption), hourlyButton_shop, hourlyText_shop);
}

}  // namespace kestrune
