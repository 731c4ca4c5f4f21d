#pragma once

#include <functional>

#include "platform/core/component.hpp"

namespace kestrune {

class Element;

// A horizontal slider over its element's width: a press or a drag puts the value where the
// pointer is (0 at the left edge, 1 at the right), and Step moves it by a tenth, as the keyboard
// does. While the value follows the pointer `on_value_changed` hears every move; the value is
// settled (`on_value_committed`) once, when the pointer lets go or after a step, so a drag that
// sets the volume writes it once.
class Slider : public Component {
  public:
    static constexpr float STEP = 0.1f;

    explicit Slider(Element& element, float value = 1);
    std::string_view Kind() const override { return "Slider"; }

    float Value() const { return _value; }
    // Clamped to 0 ... 1 (not a number gives 0); the handlers run only when it changes.
    void SetValue(float value, bool is_notifying = true);
    // Moves by `steps` tenths, kept on the tenths, and settles the value.
    void Step(int steps);

    std::function<void(float)> on_value_changed;
    std::function<void(float)> on_value_committed;

    std::uint32_t Handles() const override {
        return POINTER_DOWN | POINTER_UP | POINTER_ANY_DRAG | POINTER_CLICK;
    }
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnDragBegin(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnDragEnd(const PointerEvent& event) override;

  private:
    void Follow(const PointerEvent& event);
    void Commit();
    float _value;
    float _committed;
};

}  // namespace kestrune
