/*
 * Finds which element lies under a point and delivers pointer events to it. HitTest walks the tree
 * from the front to the back, FindHandler climbs from the element found to one whose components
 * want an event, and SendPointerEvent hands the event to those components. The three share no
 * state, so a caller can keep the element between steps.
 */
#include "platform/input/hit_test.hpp"

#include "platform/core/graphic.hpp"
#include "platform/input/rect_mask.hpp"

namespace kestrune {

namespace {

Element* HitBelow(const Element& element, const WorldTransform& world, Vec2 point) {
    // An inactive element hides its whole subtree, so its children aren't visited.
    if (!element.IsActiveSelf()) return nullptr;
    const bool catches_touches = [&] {
        for (const auto& component : element.Components()) {
            const auto* graphic = dynamic_cast<const Graphic*>(component.get());
            if (graphic != nullptr && graphic->is_raycast_target) return true;
        }
        return false;
    }();
    const bool is_inside = world.Contains(point);
    // Only a mask cuts the subtree off. Without one the search goes on, because children may reach
    // outside their parent's rectangle.
    if (!is_inside && element.GetComponent<RectMask>() != nullptr) return nullptr;
    // Children are painted after their parent, the last one on top.
    const auto& children = element.Children();
    // Counts down from the last child, so the first hit is the top-most; the test comes before the
    // decrement, which keeps the unsigned index from wrapping when there are no children.
    for (std::size_t i = children.size(); i-- > 0;) {
        const Element& child = *children[i];
        if (Element* hit = HitBelow(child, child.WorldUnder(world), point)) return hit;
    }
    // The element itself comes last, as its children cover it. It is a target only with a graphic
    // that catches touches; otherwise the touch falls through to what was painted earlier.
    return catches_touches && is_inside ? const_cast<Element*>(&element) : nullptr;
}

}  // namespace

Element* HitTest(const Element& root, Vec2 world_point) {
    return HitBelow(root, root.World(), world_point);
}

Element* FindHandler(Element* from, std::uint32_t events) {
    for (Element* element = from; element != nullptr; element = element->Parent()) {
        for (const auto& component : element->Components()) {
            // `events` may combine several bits, and one shared bit is enough. A null `from` skips
            // the loop and gives null.
            if ((component->Handles() & events) != 0) return element;
        }
    }
    return nullptr;
}

void SendPointerEvent(Element& element, std::uint32_t event, const PointerEvent& data) {
    // A handler may add components, hide or destroy the element: indices, and a check each
    // turn. A hidden element takes no events, not even the up of a press it had.
    const auto& components = element.Components();
    for (std::size_t i = 0; i < components.size() && element.IsActiveInHierarchy(); ++i) {
        Component& component = *components[i];
        if ((component.Handles() & event) == 0) continue;
        // Matches whole values, so `event` must be a single bit; a combination would reach no
        // method.
        switch (event) {
            case POINTER_DOWN:
                component.OnPointerDown(data);
                break;
            case POINTER_UP:
                component.OnPointerUp(data);
                break;
            case POINTER_ENTER:
                component.OnPointerEnter(data);
                break;
            case POINTER_LEAVE:
                component.OnPointerLeave(data);
                break;
            case POINTER_CLICK:
                component.OnPointerClick(data);
                break;
            case POINTER_DRAG_BEGIN:
                component.OnDragBegin(data);
                break;
            case POINTER_DRAG:
                component.OnDrag(data);
                break;
            case POINTER_DRAG_END:
                component.OnDragEnd(data);
                break;
            case POINTER_SCROLL:
                component.OnScroll(data);
                break;
            default:
                break;
        }
    }
}

}  // namespace kestrune
