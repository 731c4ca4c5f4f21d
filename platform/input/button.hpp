#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/color.hpp"
#include "platform/core/component.hpp"
#include "platform/core/graphic.hpp"
#include "platform/core/ref.hpp"

namespace kestrune {

// A clickable element. Its target graphic shows the button's state: tinted (the default) or
// with its sprite swapped for the pressed and disabled sprites. A button that is not
// interactable still takes its touches, so nothing behind it is clicked, but runs no handler.
class Button : public Component {
  public:
    enum class Transition { NONE, COLOR_TINT, SPRITE_SWAP };

    // The tint of each state under COLOR_TINT.
    static constexpr Color NORMAL_TINT{1, 1, 1, 1};
    static constexpr Color HIGHLIGHTED_TINT{0.9607843f, 0.9607843f, 0.9607843f, 1};
    static constexpr Color PRESSED_TINT{0.7843137f, 0.7843137f, 0.7843137f, 1};
    static constexpr Color DISABLED_TINT{0.7843137f, 0.7843137f, 0.7843137f, 0.5f};

    // The target graphic is the element's own graphic when it has one.
    explicit Button(Element& element);
    std::string_view Kind() const override { return "Button"; }

    // Click handlers run in the order they were added.
    void AddClick(std::function<void()> handler) { _on_click.push_back(std::move(handler)); }
    void ClearClicks() { _on_click.clear(); }

    void SetInteractable(bool is_interactable);
    bool IsInteractable() const { return _is_interactable; }
    bool IsPressed() const { return _is_pointer_down && _is_pointer_inside; }

    void SetTargetGraphic(Graphic* graphic);
    Graphic* TargetGraphic() const { return _target.Get(); }
    void SetTransition(Transition transition);
    Transition GetTransition() const { return _transition; }
    // Sprite paths for SPRITE_SWAP; "" shows the graphic's own sprite in that state.
    void SetSpriteState(std::string pressed_sprite, std::string disabled_sprite);
    const std::string& PressedSprite() const { return _pressed_sprite; }
    const std::string& DisabledSprite() const { return _disabled_sprite; }

    // Runs the click handlers as a tap would (nothing when not interactable).
    void Click();

    std::uint32_t Handles() const override {
        return POINTER_DOWN | POINTER_UP | POINTER_ENTER | POINTER_LEAVE | POINTER_CLICK;
    }
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnPointerEnter(const PointerEvent&) override;
    void OnPointerLeave(const PointerEvent&) override;
    void OnPointerClick(const PointerEvent&) override { Click(); }
    void OnDisable() override;

  private:
    void ApplyState();

    std::vector<std::function<void()>> _on_click;
    Ref<Graphic> _target;
    Transition _transition = Transition::COLOR_TINT;
    std::string _pressed_sprite;
    std::string _disabled_sprite;
    bool _is_interactable = true;
    bool _is_pointer_down = false;
    bool _is_pointer_inside = false;
};

}  // namespace kestrune
