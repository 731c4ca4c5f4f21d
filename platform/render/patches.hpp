#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/core/rect.hpp"
#include "platform/core/vec2.hpp"

namespace kestrune {

// One piece of a sprite drawn into one piece of an element's rectangle.
// source: pixels of the sprite, (x, y) its upper-left corner, y down, as pictures are stored.
// target: units of the element, (x, y) its lower-left corner relative to the element's
//         centre, y up, before the element's scale.
struct Patch {
    Rect source;
    Rect target;
    friend bool operator==(const Patch&, const Patch&) = default;
};

// The whole sprite stretched over the rectangle.
Patch SimplePatch(float sprite_width, float sprite_height, float width, float height);

// Nine-patch: corners keep their size, edges stretch along their side, the centre both ways.
// border = left, bottom, right, top in sprite pixels (= units). When the rectangle is
// narrower (or lower) than the two borders together, both borders shrink in proportion.
// Pieces with no area are left out. (A fixed set: drawn every frame, it allocates nothing.)
struct SlicedPatchSet {
    std::array<Patch, 9> patches{};
    std::size_t count = 0;
    const Patch* begin() const { return patches.data(); }
    const Patch* end() const { return patches.data() + count; }
};
SlicedPatchSet SlicedPatches(float sprite_width, float sprite_height,
                             const std::array<int, 4>& border, float width, float height);

// The sprite repeated at its native size from the lower-left corner; the last column and
// row are cut to fit. Tiles grow when more than MAX_TILES would be needed.
std::vector<Patch> TiledPatches(float sprite_width, float sprite_height, float width, float height);
inline constexpr std::size_t MAX_TILES = 4096;

// A horizontal gauge filled from the left: the left `amount` (0 ... 1) of sprite and rectangle.
Patch FilledPatch(float sprite_width, float sprite_height, float width, float height, float amount);

// --- implementation

// The tile size: native, or grown evenly so that no more than MAX_TILES are drawn.
Vec2 TileSize(float sprite_width, float sprite_height, float width, float height);

template <class Visit>
void ForEachTile(float sprite_width, float sprite_height, float width, float height,
                 Visit&& visit) {
    width = width < 0 ? -width : width;
    height = height < 0 ? -height : height;
    if (!(sprite_width > 0 && sprite_height > 0 && width > 0 && height > 0)) return;
    if (!std::isfinite(width) || !std::isfinite(height)) return;
    const Vec2 tile = TileSize(sprite_width, sprite_height, width, height);
    const float x0 = -width * 0.5f;
    const float y0 = -height * 0.5f;
    for (float y = 0; y < height - 1e-4f; y += tile.y) {
        const float h = tile.y < height - y ? tile.y : height - y;
        for (float x = 0; x < width - 1e-4f; x += tile.x) {
            const float w = tile.x < width - x ? tile.x : width - x;
            // A cut tile shows the sprite's left and bottom part.
            const float source_w = sprite_width * w / tile.x;
            const float source_h = sprite_height * h / tile.y;
            visit(Patch{{0, sprite_height - source_h, source_w, source_h}, {x0 + x, y0 + y, w, h}});
        }
    }
}

}  // namespace kestrune
