// The free-credits screen, offered when the credits run short or from the lobby: the hourly
// bonus, a rewarded video and the way to the shop.
#include "platform/core/element.hpp"
#include "screens/element_placing.hpp"
#include "screens/screen_builder.hpp"
#include "screens/shop/shop_screens.hpp"
#include "session/game.hpp"

namespace kestrune {
namespace {

// ---- the screen's layout: every element's place, size and sprite -------------------------
constexpr Vec2 PANEL_SIZE{600, 540};
constexpr Vec2 ROW_SIZE{540, 80};
// Measured from the panel's centre: the corner of a 600 by 540 panel is at (300, 270), so the
// button's centre lies 10 inside it both ways.
constexpr Vec2 CLOSE_AT{290, 260};
constexpr Vec2 TITLE_AT{0, 210};
constexpr Vec2 CREDITS_AT{0, 130};

// Three wide rows under the credits: the hourly bonus with its countdown, the video and the
// shop.
struct FreeRowsLayout {
    // The three buttons are placed on the panel, while the icons and captions are placed on their
    // own button; moving a button takes its contents along.
    ButtonSpec hourly;
    ImageSpec hourly_icon;
    LabelSpec hourly_caption;
    LabelSpec hourly_text;
    ButtonSpec video;
    ImageSpec video_icon;
    LabelSpec video_caption;
    ButtonSpec more;
    LabelSpec more_caption;
};

// The buttons stand at y 30, -80 and -190, so rows 80 high every 110 leave gaps of 30; a change to
// ROW_SIZE changes the gaps. The hourly text is only a starting value: "COLLECT" if the bonus is
// ready when the screen is built, else a placeholder for the countdown.
FreeRowsLayout FreeRows(bool is_hourly) {
    return {
        .hourly = {.name = "HourlyBonus",
                   .sprite = "Images/bt_rect_blue",
                   .position = {0, 30},
                   .size = ROW_SIZE,
                   .disabled = "Images/bt_rect_gray"},
        .hourly_icon = {.sprite = "Images/shop_bonuscoins",
                        .position = {-220, 0},
                        .size = {57, 55}},
        .hourly_caption = {.font = BOLD_FONT,
                           .text = "HOURLY BONUS",
                           .font_size = 30,
                           .size = {340, 80},
                           .anchor = TextAnchor::MiddleLeft,
                           .position = {0, 0},
                           .outline = CAPTION_OUTLINE},
        .hourly_text = {.name = "HourlyText",
                        .font = BOLD_FONT,
                        .text = is_hourly ? "COLLECT" : "--:--",
                        .font_size = 35,
                        .size = {180, 80},
                        .anchor = TextAnchor::MiddleLeft,
                        .position = {175, 0},
                        .outline = CAPTION_OUTLINE},
        .video = {.name = "FreeCoinsVideo",
                  .sprite = "Images/bt_rect_red",
                  .position = {0, -80},
                  .size = ROW_SIZE},
        .video_icon = {.sprite = "Images/shop_freecoins", .position = {-220, 0}, .size = {52, 50}},
        .video_caption = {.font = BOLD_FONT,
                          .text = "FREE COINS VIDEO",
                          .font_size = 35,
                          .size = ROW_SIZE,
                          .line_space = 0.9f,
                          .position = {20, 0},
                          .outline = CAPTION_OUTLINE},
        .more = {.name = "MoreCredits",
                 .sprite = "Images/bt_rect_green",
                 .position = {0, -190},
                 .size = ROW_SIZE},
        .more_caption = {.font = BOLD_FONT,
                         .text = "GET MORE CREDITS",
                         .font_size = 35,
                         .size = ROW_SIZE,
                         .line_space = 0.9f,
                         .position = {0, 0},
                         .outline = CAPTION_OUTLINE},
    };
}

}  // namespace

void ShopScreens::ShowFree() {
    Game& game = _game;
    // Without the shop layer there is nothing to hang the screen on, so the call does nothing.
    if (game.shopView == nullptr) return;
    const ScreenBuilder build(game.Factory());
    const Popups& popups = game.GetPopups();
    Element& dimmer = popups.AddDimmer(*game.shopView, "Free", game.WIN_SIZE);
    popups.AddLoadingText(dimmer);
    Element& panel = popups.AddPanel(dimmer, PANEL_SIZE, game.SAFE_POSITION, game.BANNER_HEIGHT);
    // The handler keeps Refs instead of element references, as it runs long after this function
    // has returned. The counters are set first. When AskForReviewOnClose returns true the handler
    // stops there, so that close does not reach the ad count; otherwise the shared close decides
    // between removing everything and showing an ad.
    popups.AddCloseButton(panel, CLOSE_AT, [this, whole = dimmer.GetRef(), shown = panel.GetRef()] {
        SetCreditCountersNow();
        if (_game.AskForReviewOnClose(whole)) return;
        CloseWithAdCadence(whole, shown);
    });
    popups.AddTitlePlate(panel, "FREE CREDITS", TITLE_AT);
    // Replaces the Ref left from the last opening, whose counter belonged to a screen since
    // rebuilt.
    creditNumber_free = AddCreditDisplay(panel, CREDITS_AT, CreditScreen::Free);

    const FreeRowsLayout rows = FreeRows(game.isHourly);
    // Capturing the local reference `game` by reference binds the Game object itself, so the
    // handler does not depend on this function's stack frame.
    Element& hourly_button = build.Add(panel, rows.hourly, [&game] { game.GetHourly(); });
    build.Add(hourly_button, rows.hourly_icon);
    build.Add(hourly_button, rows.hourly_caption);
    Element& caption = build.Add(hourly_button, rows.hourly_text);
    // Comes last of the hourly row because the game needs both the button and the label inside it.
    game.KeepHourlyButton(hourly_button, LabelOf(caption));

    // Built without a click handler, because AddFreeCoinsVideo adds one; passing another here
    // would give the button two.
    Element& video = build.Add(panel, rows.video);
    AddFreeCoinsVideo(video);
    build.Add(video, rows.video_icon);
    build.Add(video, rows.video_caption);

    // Removes this screen before the shop opens, so the two do not lie on top of each other on the
    // shop layer. It goes around CloseWithAdCadence, so the step to the shop is not counted as a
    // close and brings no ad.
    auto to_shop = [this, whole = dimmer.GetRef()] {
        if (Element* screen = whole.Get()) screen->Destroy();
        _game.PlaySound(_game.sounds.buttonSound, 1);
        ShowShop();
    };
    Element& more = build.Add(panel, rows.more, to_shop);
    build.Add(more, rows.more_caption);
}

}  // namespace kestrune
