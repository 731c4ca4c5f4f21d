#pragma once

#include <functional>
#include <string_view>

#include "platform/core/component.hpp"

namespace kestrune {

// Press-and-hold detection: reports true once the touch has been held `threshold` seconds,
// false when it is released earlier. The element's ordinary click fires as well.
class HoldButton : public Component {
  public:
    using Component::Component;
    std::string_view Kind() const override { return "HoldButton"; }

    void Init(std::function<void(bool)> on_hold, float hold_seconds);

    std::uint32_t Handles() const override { return POINTER_DOWN | POINTER_UP | POINTER_LEAVE; }
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    // Leaving keeps the time held, so a later release still reports a short press.
    void OnPointerLeave(const PointerEvent& event) override;
    void Update(float dt) override;

    bool isDown = false;
    float timer = 0;
    std::function<void(bool)> callback;
    float threshold = 1.5f;
};

}  // namespace kestrune
