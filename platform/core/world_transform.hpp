#pragma once

#include <cmath>

#include "platform/core/rect.hpp"
#include "platform/core/vec2.hpp"

namespace kestrune {

// Where an element lies in the world: its centre (the pivot), accumulated scale and rotation
// (degrees, counter-clockwise), and its own size before scaling.
struct WorldTransform {
    Vec2 position{};
    Vec2 scale{1, 1};
    float rotation = 0;
    Vec2 size{};

    // The transform of a child placed at `local_position` under this one.
    WorldTransform Child(Vec2 local_position, Vec2 local_scale, float local_rotation,
                         Vec2 child_size) const {
        return {ToWorld(local_position), scale.Scaled(local_scale), rotation + local_rotation,
                child_size};
    }

    // A point given relative to this element's centre, in its own (unscaled) units.
    Vec2 ToWorld(Vec2 local) const {
        const Vec2 p = local.Scaled(scale);
        if (rotation == 0) return position + p;
        const float radians = rotation * 3.14159265f / 180.0f;
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        return position + Vec2{p.x * c - p.y * s, p.x * s + p.y * c};
    }

    // The inverse of ToWorld; a zero scale maps everything to the centre.
    Vec2 ToLocal(Vec2 world) const {
        Vec2 p = world - position;
        if (rotation != 0) {
            const float radians = -rotation * 3.14159265f / 180.0f;
            const float c = std::cos(radians);
            const float s = std::sin(radians);
            p = {p.x * c - p.y * s, p.x * s + p.y * c};
        }
        return {scale.x == 0 ? 0 : p.x / scale.x, scale.y == 0 ? 0 : p.y / scale.y};
    }

    // Whether a world point lies on the element's own rectangle (rotation respected).
    bool Contains(Vec2 world) const {
        const Vec2 local = ToLocal(world);
        return std::abs(local.x) <= std::abs(size.x) * 0.5f &&
               std::abs(local.y) <= std::abs(size.y) * 0.5f && scale.x != 0 && scale.y != 0;
    }

    // The axis-aligned world rectangle of the scaled size (rotation ignored).
    Rect Bounds() const {
        return Rect::Centered(position, {std::abs(size.x * scale.x), std::abs(size.y * scale.y)});
    }
};

}  // namespace kestrune
