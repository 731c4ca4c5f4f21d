/*
 * Keeps an on/off value and its check mark in step: clicks and callers both go through SetIsOn,
 * which stores the new value, updates the mark and then runs the handler.
 */
#include "platform/input/toggle.hpp"

#include "platform/core/element.hpp"

namespace kestrune {

Toggle::Toggle(Element& element, bool is_on) : Component(element), _is_on(is_on) {}

void Toggle::SetIsOn(bool is_on, bool is_notifying) {
    if (is_on == _is_on) return;
    _is_on = is_on;
    ShowCheckMark();
    if (is_notifying && on_value_changed) {
        const auto handler = on_value_changed;  // it may replace itself or destroy the toggle
        // Stays the last step, because the toggle may be gone afterwards.
        handler(is_on);
    }
}

void Toggle::SetCheckMark(Element* check_mark) {
    _check_mark = Ref<Element>(check_mark);
    ShowCheckMark();
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (_is_interactable && GetElement().IsActiveInHierarchy()) SetIsOn(!_is_on);
}

void Toggle::ShowCheckMark() {
    if (Element* mark = _check_mark.Get()) mark->SetActive(_is_on);
}

}  // namespace kestrune
