#include "platform/render/patches.hpp"

#include <algorithm>
#include <cmath>

namespace kestrune {

Patch SimplePatch(float sprite_width, float sprite_height, float width, float height) {
    return {{0, 0, sprite_width, sprite_height}, {-width * 0.5f, -height * 0.5f, width, height}};
}

SlicedPatchSet SlicedPatches(float sprite_width, float sprite_height,
                             const std::array<int, 4>& border, float width, float height) {
    float left = static_cast<float>(border[0]);
    float bottom = static_cast<float>(border[1]);
    float right = static_cast<float>(border[2]);
    float top = static_cast<float>(border[3]);
    SlicedPatchSet set;
    if (left + right <= 0 && bottom + top <= 0) {
        set.patches[0] = SimplePatch(sprite_width, sprite_height, width, height);
        set.count = 1;
        return set;
    }

    // Target borders: the sprite's, shrunk together when the rectangle is too small for them.
    float target_left = left;
    float target_right = right;
    float target_bottom = bottom;
    float target_top = top;
    const float abs_width = std::abs(width);
    const float abs_height = std::abs(height);
    if (left + right > abs_width && left + right > 0) {
        const float shrink = abs_width / (left + right);
        target_left *= shrink;
        target_right *= shrink;
    }
    if (bottom + top > abs_height && bottom + top > 0) {
        const float shrink = abs_height / (bottom + top);
        target_bottom *= shrink;
        target_top *= shrink;
    }
    // Columns and rows: source edges (x right, y down from the top) and target edges (y up).
    const std::array<float, 4> source_x{0, left, sprite_width - right, sprite_width};
    const std::array<float, 4> source_y{0, top, sprite_height - bottom, sprite_height};
    const float x0 = -abs_width * 0.5f;
    const float y0 = -abs_height * 0.5f;
    const std::array<float, 4> target_x{x0, x0 + target_left, x0 + abs_width - target_right,
                                        x0 + abs_width};
    // Row 0 of the source is the top row, which lands at the top of the target.
    const std::array<float, 4> target_y{y0 + abs_height, y0 + abs_height - target_top,
                                        y0 + target_bottom, y0};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const Rect source{source_x[column], source_y[row],
                              source_x[column + 1] - source_x[column],
                              source_y[row + 1] - source_y[row]};
            const Rect target{target_x[column], target_y[row + 1],
                              target_x[column + 1] - target_x[column],
                              target_y[row] - target_y[row + 1]};
            if (source.width <= 0 || source.height <= 0 || target.width <= 0 || target.height <= 0)
                continue;
            set.patches[set.count++] = {source, target};
        }
    }
    return set;
}

Vec2 TileSize(float sprite_width, float sprite_height, float width, float height) {
    Vec2 tile{sprite_width, sprite_height};
    auto count = [&](Vec2 size) { return std::ceil(width / size.x) * std::ceil(height / size.y); };
    // A tiny sprite over a big rectangle would need too many draws: grow the tiles evenly.
    if (count(tile) > static_cast<float>(MAX_TILES)) {
        tile = tile * (std::sqrt(count(tile) / MAX_TILES) * 1.01f);
        // A long thin strip still needs more: one side is down to a single tile already.
        while (count(tile) > static_cast<float>(MAX_TILES))
            tile = tile * 2.0f;
    }
    return tile;
}

std::vector<Patch> TiledPatches(float sprite_width, float sprite_height, float width,
                                float height) {
    std::vector<Patch> patches;
    ForEachTile(sprite_width, sprite_height, width, height,
                [&](const Patch& patch) { patches.push_back(patch); });
    return patches;
}

Patch FilledPatch(float sprite_width, float sprite_height, float width, float height,
                  float amount) {
    amount = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
    return {{0, 0, sprite_width * amount, sprite_height},
            {-width * 0.5f, -height * 0.5f, width * amount, height}};
}

}  // namespace kestrune
