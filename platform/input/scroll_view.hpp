#pragma once

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace kestrune {

class Element;

// A horizontal scroll view without inertia: while a finger drags, the content element moves
// with it, and it stays where the finger left it. The mouse wheel moves it too. Other
// components on the same element (a pager) receive the same drag and scroll events.
class ScrollView : public Component {
  public:
    explicit ScrollView(Element& element) : Component(element) {}
    std::string_view Kind() const override { return "ScrollView"; }

    void SetContent(Element* content);
    Element* Content() const { return _content.Get(); }
    bool IsDragging() const { return _is_dragging; }

    bool is_horizontal = true;
    bool is_vertical = false;
    float scroll_sensitivity = 40;  // design units per wheel notch

    std::uint32_t Handles() const override { return POINTER_ANY_DRAG | POINTER_SCROLL; }
    void OnDragBegin(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnDragEnd(const PointerEvent& event) override;
    void OnScroll(const PointerEvent& event) override;
    void OnDisable() override { _is_dragging = false; }

  private:
    // Moves the content by a world-space offset, in the content parent's units.
    void MoveContent(Vec2 world_delta);

    Ref<Element> _content;
    bool _is_dragging = false;
};

}  // namespace kestrune
