#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include <SDL.h>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "screens/control_focus.hpp"

namespace kestrune {

class Game;

// The keyboard's way over the buttons, so the whole game plays without a mouse. On the screen
// in front — the topmost pop-up (as Escape finds it), else the lobby or the machine shown —
// Tab and Shift+Tab move a visible focus over its controls, and Enter presses the focused one.
// In a pop-up the arrows move the focus too (Left and Right move a focused slider), and Enter
// with nothing focused presses its default button (a dialog's confirming one, or a pop-up's
// only control). On the lobby and a machine's screen the arrows keep their own meaning (pages,
// the bet) and Enter without a focus is the lobby's.
//
// Once the keyboard has moved the focus, a pop-up that opens gets the focus on its default (or
// first) control, and a screen shown again gets it back where it was; a tap hides the ring
// until the keyboard moves it again. Lives on the stage's root.
class FocusKeys : public Component {
  public:
    FocusKeys(Element& element, Game& game);
    std::string_view Kind() const override { return "FocusKeys"; }

    // Whether the key was taken.
    bool OnKeyDown(SDL_Keycode key, Uint16 modifiers);
    // The tap that hides the ring.
    void OnPointerPress();

    void Update(float dt) override;

    const ControlFocus& Focus() const { return _focus; }

  private:
    Element* Scope() const;
    bool IsPopup(const Element* scope) const;
    void FollowScope(Element* scope);

    Game& _game;
    ControlFocus _focus;
    bool _is_keyboard = false;  // the keyboard moved the focus since the last tap
    Ref<Element> _scope;        // the screen in front when the focus was last looked at
    // Where the focus was on screens now behind another one.
    std::vector<std::pair<Ref<Element>, Ref<Element>>> _kept;
};

}  // namespace kestrune
