/*
 * Turns key presses into the actions of the game screen's buttons, after a hit test shows that a
 * tap would reach the button. The Space key also has a hold: OnKeyDown starts it, Update counts it
 * and OnKeyUp ends it, all through the same flag and timer.
 */
#include "play/spin/game_keys.hpp"

#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/input/button.hpp"
#include "platform/input/hit_test.hpp"
#include "play/game_view/game_screen_elements.hpp"
#include "play/spin/spin_rules.hpp"
#include "screens/button_controller.hpp"
#include "session/game.hpp"

namespace kestrune {
namespace {

// A tap on the button's centre would land on the button (or on something built into it).
bool IsReachable(const Element* button) {
    if (button == nullptr || !button->IsActiveInHierarchy()) return false;
    // Testing from the stage's root finds whatever covers the button's centre, so an element of a
    // pop-up there makes the key do nothing.
    const Element* hit = HitTest(button->GetStage().Root(), button->World().position);
    return hit != nullptr && (hit == button || button->IsAncestorOf(*hit));
}

bool IsBetUp(SDL_Keycode key) {
    return key == SDLK_UP || key == SDLK_PLUS || key == SDLK_KP_PLUS || key == SDLK_EQUALS;
}

bool IsBetDown(SDL_Keycode key) {
    return key == SDLK_DOWN || key == SDLK_MINUS || key == SDLK_KP_MINUS;
}

bool ClickIfReachable(Button* button) {
    if (button == nullptr || !IsReachable(&button->GetElement())) return false;
    button->Click();
    return true;
}

}  // namespace

bool GameKeys::OnKeyDown(SDL_Keycode key) {
    if (!_game.isPlaying) return false;
    const GameScreenElements& screen = _game.GetGameScreenElements();
    if (key == SDLK_SPACE) {
        const ButtonController* spin = screen.spinButton.Get();
        if (spin == nullptr || !IsReachable(&spin->GetElement())) return false;
        _is_space_held = true;
        _held_seconds = 0;
        // The spin starts on the press itself; the hold decides only about auto-spin.
        _game.OnSpin();
        return true;
    }
    if (IsBetUp(key)) return ClickIfReachable(screen.betPlusButton.Get());
    if (IsBetDown(key)) return ClickIfReachable(screen.betMinusButton.Get());
    return false;
}

bool GameKeys::OnKeyUp(SDL_Keycode key) {
    // A release counts only if its press was accepted.
    if (key != SDLK_SPACE || !_is_space_held) return false;
    _is_space_held = false;
    // A press shorter than the hold turns auto-spin off, as a tap on the spin button does.
    if (_held_seconds < AUTO_SPIN_HOLD) _game.OnHoldButton(false);
    return true;
}

void GameKeys::Update(float dt) {
    if (!_is_space_held || _held_seconds >= AUTO_SPIN_HOLD) return;
    _held_seconds += dt;
    // Fires once per press, as the guard above returns from then on. With frames of 0.5 s the sum
    // reaches 1.5 on the third, and the later release leaves auto-spin on.
    if (_held_seconds >= AUTO_SPIN_HOLD) _game.OnHoldButton(true);
}

}  // namespace kestrune
