/*
 * Turns pointer events and frame time into at most one answer per press: Update reports a
 * completed hold, OnPointerUp a release that came too early.
 */
#include "play/widgets/hold_button.hpp"

#include <utility>

namespace kestrune {

void HoldButton::Init(std::function<void(bool)> on_hold, float hold_seconds) {
    callback = std::move(on_hold);
    threshold = hold_seconds;
}

void HoldButton::OnPointerDown(const PointerEvent&) {
    isDown = true;
    timer = 0;
}

void HoldButton::OnPointerUp(const PointerEvent&) {
    isDown = false;
    // After a completed hold the timer still stands at or above the threshold, so the release that
    // follows reports nothing.
    if (timer < threshold && callback) callback(false);
    timer = 0;
}

void HoldButton::OnPointerLeave(const PointerEvent&) {
    isDown = false;
}

void HoldButton::Update(float dt) {
    if (!isDown) return;
    timer += dt;
    if (timer >= threshold) {
        isDown = false;
        if (callback) callback(true);
    }
}

}  // namespace kestrune
