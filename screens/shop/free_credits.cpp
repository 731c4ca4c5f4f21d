// The free-credits screen, offered when the credits run short or from the lobby: the hourly
// bonus, a rewarded video and the way to the shop.
#include "platform/core/element.hpp"
#include "screens/element_placing.hpp"
#include "session/game.hpp"

namespace kestrune {
namespace {

constexpr Vec2 PANEL_SIZE{600, 540};
constexpr Vec2 ROW_SIZE{540, 80};

}  // namespace

void Game::ShowFree() {
    if (shopView == nullptr) return;
    const ElementFactory& f = Factory();
    const Popups& popups = GetPopups();
    Element& dimmer = popups.AddDimmer(*shopView, "Free", WIN_SIZE);
    popups.AddLoadingText(dimmer);
    Element& panel = popups.AddPanel(dimmer, PANEL_SIZE, SAFE_POSITION, BANNER_HEIGHT);
    popups.AddCloseButton(panel, {290, 260},
                          [this, whole = dimmer.GetRef(), shown = panel.GetRef()] {
                              SetCreditCountersNow();
                              if (AskForReviewOnClose(whole)) return;
                              CloseWithAdCadence(whole, shown);
                          });
    popups.AddTitlePlate(panel, "FREE CREDITS", {0, 210});
    creditNumber_free = AddCreditDisplay(panel, {0, 130}, CreditScreen::Free);

    Element& hourly_button = AddAt(panel,
                                   f.CreateButton(
                                       "HourlyBonus", "Images/bt_rect_blue", ROW_SIZE,
                                       [this] { GetHourly(); }, "", "Images/bt_rect_gray"),
                                   {0, 30});
    AddAt(hourly_button, f.CreateImage("", "Images/shop_bonuscoins", {57, 55}), {-220, 0});
    Outlined(AddAt(
        hourly_button,
        f.CreateLabel("", BOLD_FONT, "HOURLY BONUS", 30, WHITE, {340, 80}, TextAnchor::MiddleLeft),
        {0, 0}));
    Element& caption =
        Outlined(AddAt(hourly_button,
                       f.CreateLabel("HourlyText", BOLD_FONT, isHourly ? "COLLECT" : "--:--", 35,
                                     WHITE, {180, 80}, TextAnchor::MiddleLeft),
                       {175, 0}));
    KeepHourlyButton(hourly_button, LabelOf(caption), hourlyButton_free, hourlyText_free);

    Element& video = AddAt(
        panel, f.CreateButton("FreeCoinsVideo", "Images/bt_rect_red", ROW_SIZE, nullptr), {0, -80});
    AddFreeCoinsVideo(video);
    AddAt(video, f.CreateImage("", "Images/shop_freecoins", {52, 50}), {-220, 0});
    Outlined(AddAt(video,
                   f.CreateLabel("", BOLD_FONT, "FREE COINS VIDEO", 35, WHITE, ROW_SIZE,
                                 TextAnchor::MiddleCenter, 0.9f),
                   {20, 0}));

    auto to_shop = [this, whole = dimmer.GetRef()] {
        if (Element* screen = whole.Get()) screen->Destroy();
        PlaySound(sounds.buttonSound, 1);
        ShowShop();
    };
    Element& more = AddAt(
        panel, f.CreateButton("MoreCredits", "Images/bt_rect_green", ROW_SIZE, to_shop), {0, -190});
    Outlined(AddAt(more,
                   f.CreateLabel("", BOLD_FONT, "GET MORE CREDITS", 35, WHITE, ROW_SIZE,
                                 TextAnchor::MiddleCenter, 0.9f),
                   {0, 0}));
}

}  // namespace kestrune
