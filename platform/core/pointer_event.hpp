#pragma once

#include <cstdint>

#include "platform/core/vec2.hpp"

namespace kestrune {

// The pointer events a component can take. A component lists the ones it handles in Handles();
// an event goes to the nearest element, from the touched one up through its ancestors, that has
// a component handling it, and there to every such component.
enum PointerEvents : std::uint32_t {
    POINTER_NONE = 0,
    POINTER_DOWN = 1u << 0,
    POINTER_UP = 1u << 1,
    POINTER_ENTER = 1u << 2,
    POINTER_LEAVE = 1u << 3,
    POINTER_CLICK = 1u << 4,
    POINTER_DRAG_BEGIN = 1u << 5,
    POINTER_DRAG = 1u << 6,
    POINTER_DRAG_END = 1u << 7,
    POINTER_SCROLL = 1u << 8,
    // A drag handler is any component that takes one of the three drag events.
    POINTER_ANY_DRAG = POINTER_DRAG_BEGIN | POINTER_DRAG | POINTER_DRAG_END,
};

struct PointerEvent {
    int pointer_id = 0;   // 0 the mouse, fingers from 1
    Vec2 position;        // world (design) units, y up
    Vec2 press_position;  // where the pointer went down
    Vec2 delta;           // movement since the previous event of this pointer
    Vec2 scroll;          // wheel movement, in notches (x right, y up)
};

}  // namespace kestrune
