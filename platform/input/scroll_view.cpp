/*
 * Moves a content element by drag and wheel deltas along the enabled axes; both paths end in
 * MoveContent.
 */
#include "platform/input/scroll_view.hpp"

#include <cmath>

#include "platform/core/element.hpp"

namespace kestrune {

void ScrollView::SetContent(Element* content) {
    _content = Ref<Element>(content);
}

void ScrollView::OnDragBegin(const PointerEvent&) {
    _is_dragging = true;
}

void ScrollView::OnDrag(const PointerEvent& event) {
    // The flag drops drags that arrive outside a begin and end pair.
    if (_is_dragging) MoveContent(event.delta);
}

void ScrollView::OnDragEnd(const PointerEvent&) {
    _is_dragging = false;
}

void ScrollView::OnScroll(const PointerEvent& event) {
    Vec2 delta = event.scroll;
    // A vertical wheel drives a horizontal-only view.
    if (is_horizontal && !is_vertical && std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
    MoveContent(delta * scroll_sensitivity);
}

void ScrollView::MoveContent(Vec2 world_delta) {
    Element* content = _content.Get();
    if (content == nullptr) return;
    Vec2 scale{1, 1};
    // The delta is in world units but position is in the parent's: under a scale of 2, a drag of
    // 10 moves the content by 5.
    if (const Element* parent = content->Parent()) scale = parent->World().scale;
    // A zero scale would divide by zero, so that axis stays put.
    if (is_horizontal && scale.x != 0) content->position.x += world_delta.x / scale.x;
    if (is_vertical && scale.y != 0) content->position.y += world_delta.y / scale.y;
}

}  // namespace kestrune
