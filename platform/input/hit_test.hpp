#pragma once

#include <cstdint>

#include "platform/core/element.hpp"
#include "platform/core/pointer_event.hpp"

namespace kestrune {

// The top-most touch target under a world point: the last-painted active element with a
// graphic that catches touches and contains the point, outside no clipping RectMask.
Element* HitTest(const Element& root, Vec2 world_point);

// The element, from `from` up through its ancestors, with a component handling `events`.
Element* FindHandler(Element* from, std::uint32_t events);

// Delivers one event to every component of `element` that handles it, while the element is
// active in the hierarchy.
void SendPointerEvent(Element& element, std::uint32_t event, const PointerEvent& data);

}  // namespace kestrune
