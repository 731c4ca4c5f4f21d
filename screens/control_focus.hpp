#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/rect.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/vec2.hpp"

namespace kestrune {

class Element;
class ElementFactory;

inline constexpr std::string_view FOCUS_RING_SPRITE = "Images/focus_ring";
inline constexpr std::string_view FOCUS_RING_NAME = "FocusRing";

// The controls of a screen or a pop-up that the keyboard can reach: its shown, interactable
// buttons, switches and sliders whose centre lies inside `frame` (the window the game lays out
// in: a machine picture turned out of sight is not one), in reading order — rows from the top,
// each row from the left.
std::vector<Element*> FocusableControls(Element& scope, Rect frame);

// The control that the keyboard's Enter presses when nothing has the focus: a dialog's confirming
// button (the one captioned "Ok"), else the one control of a pop-up that has only one; none
// otherwise.
Element* DefaultControl(Element& scope, Rect frame);

// The keyboard's focus over the controls of one screen or pop-up: Tab and Shift+Tab go through
// them in reading order, the arrows to the nearest one that way, Enter presses the focused one.
// The focused control wears a gold ring a little larger than itself, drawn over it; the ring goes
// with the focus, and with the control when it is destroyed. Main thread only.
class ControlFocus {
  public:
    explicit ControlFocus(const ElementFactory& factory) : _factory(factory) {}

    // The focused control while it is still a shown control under `scope`; otherwise none.
    Element* Focused(const Element& scope) const;
    // Tab (+1) and Shift+Tab (-1), wrapping round; with no focus under `scope`, the first (or
    // the last) control. False when `scope` has no control.
    bool Step(Element& scope, Rect frame, int direction);
    // An arrow (`direction` one of the four unit steps): the nearest control whose centre lies
    // that way, a control off to the side counting its distance from its nearest edge; with no
    // focus under `scope`, the first control. False when none lies that way.
    bool Move(Element& scope, Rect frame, Vec2 direction);
    // Puts the focus and its ring on `control`; with `within` (the frame), the ring keeps inside
    // it, drawn tighter on a side where the control comes close to the frame's edge (the top
    // bar's buttons).
    void Focus(Element& control, std::optional<Rect> within = std::nullopt);
    // Enter: a button is clicked, a switch flipped; false when nothing under `scope` has the
    // focus or the focused control does not press (a slider).
    bool Press(Element& scope);
    // The ring goes; nothing has the focus.
    void Clear();

  private:
    const ElementFactory& _factory;
    Ref<Element> _focused;
    Ref<Element> _ring;
};

// Presses a control as a tap would: a button's click, a switch's flip; false for anything else.
bool PressControl(Element& control);

}  // namespace kestrune
