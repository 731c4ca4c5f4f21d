/*
 * Turns pointer positions and steps into a value from 0 to 1. Pointer events pass through Follow
 * into SetValue, while releases and steps end in Commit, which compares the value with the last
 * settled one, so a pointer up followed by a drag end at the same place settles once.
 */
#include "platform/input/slider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/element.hpp"
#include "platform/core/pointer_event.hpp"

namespace kestrune {
namespace {

float Clamped(float value) {
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

Slider::Slider(Element& element, float value)
    : Component(element), _value(Clamped(value)), _committed(_value) {}

void Slider::SetValue(float value, bool is_notifying) {
    const float clamped = Clamped(value);
    if (clamped == _value) return;
    _value = clamped;
    if (!is_notifying) {
        // A silent change counts as settled, so a later Commit does not report it.
        _committed = clamped;
        return;
    }
    if (on_value_changed) {
        const auto handler = on_value_changed;  // it may replace itself
        handler(_value);
    }
}

void Slider::Step(int steps) {
    // From 0.47, one step rounds to 5 tenths and lands on 0.6.
    const float tenths = std::round(_value / STEP) + static_cast<float>(steps);
    SetValue(tenths * STEP);
    Commit();
}

void Slider::Follow(const PointerEvent& event) {
    const WorldTransform world = GetElement().World();
    const float width = world.size.x;
    if (!(width > 0)) return;
    const Vec2 local = world.ToLocal(event.position);
    // Local x is measured from the element's middle: 50 on a width of 200 gives 0.75.
    SetValue(local.x / width + 0.5f);
}

void Slider::Commit() {
    if (_committed == _value) return;
    _committed = _value;
    if (on_value_committed) {
        const auto handler = on_value_committed;
        handler(_value);
    }
}

void Slider::OnPointerDown(const PointerEvent& event) {
    Follow(event);
}

void Slider::OnPointerUp(const PointerEvent&) {
    Commit();
}

void Slider::OnDragBegin(const PointerEvent& event) {
    Follow(event);
}

void Slider::OnDrag(const PointerEvent& event) {
    Follow(event);
}

void Slider::OnDragEnd(const PointerEvent& event) {
    Follow(event);
    Commit();
}

}  // namespace kestrune
