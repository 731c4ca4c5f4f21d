// The paytable: the payout picture of the machine being played, over the game screen.
#include <string>

#include "engine/theme.hpp"
#include "platform/core/element.hpp"
#include "platform/ui/label.hpp"
#include "screens/options/options_rules.hpp"
#include "session/game.hpp"

namespace kestrune {
namespace {

constexpr Color PAYOUTS_GOLD = Color::Bytes(230, 200, 24);

}  // namespace

// Hosted by the game view, so without one nothing is built. `theme` only selects the folder of the
// payout picture.
void Game::ShowPaytable(Theme theme) {
    if (gameView == nullptr) return;
    const ElementFactory& f = Factory();
    const Popups& popups = GetPopups();
    Element& dimmer = popups.AddDimmer(*gameView, "Paytable", WIN_SIZE);
    // Moved to the pop-up centre, so the text is not at the same point as the panel when the two
    // centres differ.
    popups.AddLoadingText(dimmer).position = PopupCentre(SAFE_POSITION, BANNER_HEIGHT);
    // The tall panel sits at the window's centre, not the pop-up centre.
    Element& panel = dimmer.AddChild(f.CreateImage("", "Images/popup_paytable", {560, 800}));
    panel.position = {0, 0};

    Element& title = panel.AddChild(f.CreateLabel("", BOLD_FONT, "PAYOUTS", 50, PAYOUTS_GOLD,
                                                  {260, 100}, TextAnchor::MiddleCenter));
    title.position = {0, 340};
    if (Label* label = title.GetComponent<Label>())
        label->outline = LabelOutline{{0, 0, 0, 0.7f}, 1};

    // Made at its native size because the next step reads that height: a picture 500 tall is
    // placed at 290 - 250 = 40.
    Element& picture = panel.AddChild(
        f.CreateImage("", "Images/theme_" + std::string(ThemeName(theme)) + "/paytable", {0, 0}));
    picture.position = PaytablePicturePosition(picture.size.y);

    // The position is just inside the top right corner of the 560 by 800 panel, whose corner is at
    // {280, 400}. This close goes directly to the ad count and does not ask for a rating.
    popups.AddCloseButton(panel, {275, 395},
                          [this, shown = Ref<Element>(dimmer), inner = Ref<Element>(panel)] {
                              GetPopups().CloseWithAdCadence(shown, inner);
                          });
}

}  // namespace kestrune
