#pragma once

namespace kestrune {

// How the cells of a strip sit in it as it is built: one cell per entry, stacked upward one
// item height apart, each at its cell scale, with the built centre's list position in the
// centre row (offset 0). The reels and the bonus wheel build theirs so. Standard library only.
struct StripLayout {
    float item_height = 80;  // between two cells, in the strip's own units
    float cell_scale = 1;    // of each cell within the strip
    int built_centre = 3;    // list position in the centre row as built

    // The entry at list position k of a strip of n entries built to show `shift` in its centre.
    constexpr int BuiltIndex(int shift, int k, int n) const {
        return ((shift - built_centre + k) % n + n) % n;
    }
    // The offset of list position k as built.
    constexpr float BuiltOffset(int k) const {
        return static_cast<float>(k - built_centre) * item_height;
    }
};

// A reel: three rows around the centre, 80 units apart.
inline constexpr StripLayout REEL_STRIP{.item_height = 80, .cell_scale = 1.05f, .built_centre = 3};
// Seconds a reel at full speed needs to pass one cell; a spin's stop orders are counted in it.
inline constexpr float ITEM_TIME = 0.03f;
// The bonus wheel is built one row above its resting grid: the centre shows `shift` until the
// first turn, after which list position 2 rests there.
inline constexpr StripLayout WHEEL_STRIP{
    .item_height = 150, .cell_scale = 0.95f, .built_centre = 1};

}  // namespace kestrune
