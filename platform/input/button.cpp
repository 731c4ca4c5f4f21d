/*
 * Turns pointer events and setter calls into a few state flags, and those into the look of a
 * target graphic. The event methods and most setters end in ApplyState, which rewrites the look
 * from the current flags, so the order of events needs no bookkeeping. Only Click runs handlers.
 */
#include "platform/input/button.hpp"

#include "platform/core/element.hpp"

namespace kestrune {

Button::Button(Element& element) : Component(element) {
    // Looked up once, here: a graphic the element gains later becomes the target only through
    // SetTargetGraphic.
    _target = Ref<Graphic>(element.GetComponent<Graphic>());
}

void Button::SetInteractable(bool is_interactable) {
    _is_interactable = is_interactable;
    ApplyState();
}

void Button::SetTargetGraphic(Graphic* graphic) {
    // The old graphic goes back to its own look.
    if (Graphic* old = _target.Get(); old != nullptr && old != graphic) {
        old->state_tint = WHITE;
        old->state_sprite.clear();
    }
    _target = Ref<Graphic>(graphic);
    ApplyState();
}

void Button::SetTransition(Transition transition) {
    _transition = transition;
    if (Graphic* graphic = _target.Get()) {
        // ApplyState writes just the field its transition uses, and none under NONE, so both are
        // reset here or the former transition's look would stay.
        graphic->state_tint = WHITE;
        graphic->state_sprite.clear();
    }
    ApplyState();
}

void Button::SetSpriteState(std::string pressed_sprite, std::string disabled_sprite) {
    _pressed_sprite = std::move(pressed_sprite);
    _disabled_sprite = std::move(disabled_sprite);
    ApplyState();
}

void Button::Click() {
    if (!_is_interactable || !GetElement().IsActiveInHierarchy()) return;
    // A handler may destroy this button (closing its pop-up) or add handlers: copy first.
    const std::vector<std::function<void()>> handlers = _on_click;
    for (const auto& handler : handlers) {
        if (handler) handler();
    }
}

void Button::OnPointerDown(const PointerEvent&) {
    _is_pointer_down = true;
    // A press counts as inside even if no enter came before it; IsPressed needs both flags.
    _is_pointer_inside = true;
    ApplyState();
}

void Button::OnPointerUp(const PointerEvent&) {
    _is_pointer_down = false;
    ApplyState();
}

void Button::OnPointerEnter(const PointerEvent&) {
    _is_pointer_inside = true;
    ApplyState();
}

void Button::OnPointerLeave(const PointerEvent&) {
    _is_pointer_inside = false;
    ApplyState();
}

void Button::OnDisable() {
    // A hidden element is sent no up or leave, so the press is forgotten here; otherwise the
    // button would come back looking pressed.
    _is_pointer_down = false;
    _is_pointer_inside = false;
    ApplyState();
}

void Button::ApplyState() {
    Graphic* graphic = _target.Get();
    if (graphic == nullptr) return;
    switch (_transition) {
        case Transition::NONE:
            break;
        case Transition::COLOR_TINT:
            // The first match wins: disabled, pressed, highlighted, normal. Sliding off while held
            // gives the normal tint, and sliding back on the pressed one, since the down flag
            // outlasts the leave.
            graphic->state_tint = !_is_interactable    ? DISABLED_TINT
                                  : IsPressed()        ? PRESSED_TINT
                                  : _is_pointer_inside ? HIGHLIGHTED_TINT
                                                       : NORMAL_TINT;
            break;
        case Transition::SPRITE_SWAP:
            graphic->state_sprite = !_is_interactable ? _disabled_sprite
                                    : IsPressed()     ? _pressed_sprite
                                                      : std::string();
            break;
    }
}

}  // namespace kestrune
