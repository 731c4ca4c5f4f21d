/*
 * Decides what Escape, Enter and the paging keys do, asking the topmost pop-up first, then the
 * machine shown, then the lobby. No list of open pop-ups is consulted: TopPopup recognises one by
 * its cover in the element tree, and PressWayOut finds the button by sprite path and child names.
 * Changing a cover's opacity, that sprite or those names therefore changes what Escape does.
 */
#include "session/lobby/lobby_keys.hpp"

#include <cmath>

#include "platform/app/app.hpp"
#include "platform/core/element.hpp"
#include "platform/input/button.hpp"
#include "platform/ui/image.hpp"
#include "screens/lobby/lobby.hpp"
#include "screens/lobby/paging.hpp"
#include "session/game.hpp"

namespace kestrune {
namespace {

// A pop-up is modal because its dimmer, a see-through touch target over the whole window,
// takes every touch: that tells it from a banner, from a screen's own parts and from the
// screens themselves, which are opaque.
bool IsModalCover(const Element& element, Vec2 win_size) {
    if (!element.IsActiveInHierarchy()) return false;
    const Image* image = element.GetComponent<Image>();
    if (image == nullptr || !image->is_raycast_target || image->color.a >= 1) return false;
    const Rect r = element.WorldRect();
    constexpr float TOLERANCE = 1;
    // The tolerance lets a cover be slightly short: in a window 1280 wide, 1279 still counts and
    // 1278.5 does not.
    return r.width >= win_size.x - TOLERANCE && r.height >= win_size.y - TOLERANCE;
}

// The last cover among a layer's children.
Element* TopCover(const Element* layer, Vec2 win_size) {
    if (layer == nullptr || !layer->IsActiveInHierarchy()) return nullptr;
    // Counts down from the last child and reads i - 1, since an unsigned index cannot go below
    // zero: three children are read as 2, 1, 0.
    for (std::size_t i = layer->ChildCount(); i > 0; --i) {
        Element& child = layer->Child(i - 1);
        if (IsModalCover(child, win_size)) return &child;
    }
    return nullptr;
}

bool HasChildNamed(const Element& element, std::string_view name) {
    for (const auto& child : element.Children()) {
        if (child->name == name) return true;
    }
    return false;
}

bool ShowsSprite(const Element& element, std::string_view sprite) {
    const Image* image = element.GetComponent<Image>();
    return image != nullptr && image->SpritePath() == sprite;
}

// The buttons of a pop-up that lead out of it, best first; the topmost of each kind wins.
struct WayOut {
    Button* close = nullptr;
    Button* refuse = nullptr;
    Button* only = nullptr;
};

// Walks the tree in child order, letting a later match overwrite an earlier one, which is how the
// topmost button wins. Hidden branches are skipped, so Escape cannot press a button that is not
// shown.
void FindWayOut(Element& element, WayOut& way) {
    if (!element.IsActiveInHierarchy()) return;
    if (Button* button = element.GetComponent<Button>()) {
        if (ShowsSprite(element, "Images/bt_close")) way.close = button;
        if (HasChildNamed(element, "Cancel")) way.refuse = button;
        if (HasChildNamed(element, "Ok")) way.only = button;
    }
    for (const auto& child : element.Children())
        FindWayOut(*child, way);
}

bool PressWayOut(Element& popup) {
    WayOut way;
    FindWayOut(popup, way);
    // A dialog with both "Ok" and "Cancel" is refused; "Ok" is pressed only when there is neither
    // a close button nor a "Cancel".
    Button* button =
        way.close != nullptr ? way.close : (way.refuse != nullptr ? way.refuse : way.only);
    if (button == nullptr) return false;
    button->Click();
    return true;
}

// How far a paging key turns the lobby: Home and End to the first and the last machine.
int32_t PageTurnOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_RIGHT:
        case SDLK_PAGEDOWN:
            return 1;
        case SDLK_LEFT:
        case SDLK_PAGEUP:
            return -1;
        case SDLK_HOME:
            // Pages run from 0 to THEME_COUNT - 1, so a turn of THEME_COUNT is enough to reach
            // either end from any page.
            return -THEME_COUNT;
        case SDLK_END:
            return THEME_COUNT;
        default:
            // Zero marks a key that does not page; HandleLobbyKey relies on this to let other keys
            // go.
            return 0;
    }
}

}  // namespace

void AskToQuit(Game& game) {
    if (game.mainView == nullptr) return;
    game.PlaySound(game.sounds.buttonSound, 1);
    // The callback holds a reference to the game, which must outlive the dialog.
    game.ShowConfirm(*game.mainView, QUIT_TITLE, QUIT_BODY, "QUIT", "CANCEL",
                     [&game](bool is_quitting) {
                         if (is_quitting) game.GetApp().RequestQuit();
                     });
}

Element* TopPopup(const Game& game) {
    const Vec2 win = game.WIN_SIZE;
    if (Element* cover = TopCover(game.bannerView, win)) return cover;
    if (Element* cover = TopCover(game.shopView, win)) return cover;
    return TopCover(game.isPlaying ? game.gameView : game.mainView, win);
}

bool HandleLobbyKey(Game& game, SDL_Keycode key) {
    const bool is_escape = key == SDLK_ESCAPE || key == SDLK_AC_BACK;
    const int32_t turn = PageTurnOf(key);
    const bool is_lobby_key = turn != 0 || key == SDLK_RETURN || key == SDLK_KP_ENTER;
    if (!is_escape && !is_lobby_key) return false;
    if (Element* popup = TopPopup(game)) {
        // The result is ignored on purpose of the return below: the key counts as taken even when
        // the pop-up has no button to press.
        if (is_escape) PressWayOut(*popup);
        return true;
    }
    if (is_escape) {
        if (game.isPlaying) {
            game.OnBack();
        } else {
            AskToQuit(game);
        }
        return true;
    }
    Paging* pager = game.GetLobby().Pager();
    // On a machine's screen these keys do nothing here, yet still count as taken.
    if (game.isPlaying || pager == nullptr) return true;
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
        game.GetLobby().OpenLobbyPage(pager->TargetPage());
        return true;
    }
    const int32_t from = pager->TargetPage();
    // The callback runs only if the page can change. With five pages, turning by 1 from page 4
    // fails 4 < 4, and turning by -1 from page 0 fails 0 > 0; Turn is called all the same.
    const bool can_turn = (turn < 0 && from > 0) || (turn > 0 && from < THEME_COUNT - 1);
    if (can_turn && pager->Callback()) pager->Callback()();
    pager->Turn(turn);
    return true;
}

}  // namespace kestrune
