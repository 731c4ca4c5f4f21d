#pragma once

#include <functional>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace kestrune {

class Element;

// An on/off switch: a click flips it; its check mark element is shown while it is on.
class Toggle : public Component {
  public:
    explicit Toggle(Element& element, bool is_on = false);
    std::string_view Kind() const override { return "Toggle"; }

    bool IsOn() const { return _is_on; }
    // Runs the change handler only when the value changes and is_notifying.
    void SetIsOn(bool is_on, bool is_notifying = true);
    void SetCheckMark(Element* check_mark);
    void SetInteractable(bool is_interactable) { _is_interactable = is_interactable; }
    bool IsInteractable() const { return _is_interactable; }

    std::function<void(bool)> on_value_changed;

    std::uint32_t Handles() const override { return POINTER_CLICK; }
    void OnPointerClick(const PointerEvent&) override;

  private:
    void ShowCheckMark();
    Ref<Element> _check_mark;
    bool _is_on;
    bool _is_interactable = true;
};

}  // namespace kestrune
