#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "platform/core/rect.hpp"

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

}  // namespace kestrune
