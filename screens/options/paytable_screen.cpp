// The paytable: the payout picture of the machine being played, over the game screen.
#include <string>

#include "engine/theme.hpp"
#include "platform/core/element.hpp"
#include "platform/ui/label.hpp"
#include "screens/options/options_rules.hpp"
#include "screens/options/options_screens.hpp"
#include "screens/screen_builder.hpp"
#include "session/game.hpp"

namespace kestrune {
namespace {

constexpr Color PAYOUTS_GOLD = Color::Bytes(230, 200, 24);

// ---- the screen's layout: every element's place, size and sprite -------------------------
constexpr Vec2 CLOSE_AT{275, 395};

struct PaytableLayout {
    ImageSpec panel;  // tall, at the window's centre rather than the pop-up centre
    LabelSpec title;
    ImageSpec picture;  // placed by its height once loaded
};

PaytableLayout Layout(Theme theme) {
    return {
        .panel = {.sprite = "Images/popup_paytable", .size = {560, 800}},
        .title = {.font = BOLD_FONT,
                  .text = "PAYOUTS",
                  .font_size = 50,
                  .color = PAYOUTS_GOLD,
                  .size = {260, 100},
                  .position = {0, 340},
                  .outline = LabelOutline{{0, 0, 0, 0.7f}, 1}},
        .picture = {.sprite = "Images/theme_" + std::string(ThemeName(theme)) + "/paytable"},
    };
}

}  // namespace

void OptionsScreens::ShowPaytable(Theme theme) {
    Game& game = _game;
    if (game.gameView == nullptr) return;
    const ScreenBuilder build(game.Factory());
    const Popups& popups = game.GetPopups();
    const PaytableLayout layout = Layout(theme);
    Element& dimmer = popups.AddDimmer(*game.gameView, "Paytable", game.WIN_SIZE);
    popups.AddLoadingText(dimmer).position = PopupCentre(game.SAFE_POSITION, game.BANNER_HEIGHT);
    Element& panel = build.Add(dimmer, layout.panel);
    build.Add(panel, layout.title);
    Element& picture = build.Add(panel, layout.picture);
    picture.position = PaytablePicturePosition(picture.size.y);

    popups.AddCloseButton(panel, CLOSE_AT,
                          [&game, shown = Ref<Element>(dimmer), inner = Ref<Element>(panel)] {
                              game.GetPopups().CloseWithAdCadence(shown, inner);
                          });
}

}  // namespace kestrune
