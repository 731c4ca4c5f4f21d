#include "platform/render/patches.hpp"

#include <vector>

#include <gtest/gtest.h>

namespace kestrune {
namespace {

std::vector<Patch> All(const SlicedPatchSet& set) {
    return {set.begin(), set.end()};
}

TEST(SlicedPatches, CornersKeepTheirSizeAndTheMiddleStretches) {
    // A 30 x 20 sprite with borders left 10, bottom 4, right 5, top 6, over 100 x 50.
    const std::vector<Patch> patches = All(SlicedPatches(30, 20, {10, 4, 5, 6}, 100, 50));
    ASSERT_EQ(patches.size(), 9u);
    // Sources run top row first (pictures are stored top down); targets are y up from the
    // element's centre, so the top row lands at the top.
    const std::vector<Patch> expected = {
        {{0, 0, 10, 6}, {-50, 19, 10, 6}},     {{10, 0, 15, 6}, {-40, 19, 85, 6}},
        {{25, 0, 5, 6}, {45, 19, 5, 6}},       {{0, 6, 10, 10}, {-50, -21, 10, 40}},
        {{10, 6, 15, 10}, {-40, -21, 85, 40}}, {{25, 6, 5, 10}, {45, -21, 5, 40}},
        {{0, 16, 10, 4}, {-50, -25, 10, 4}},   {{10, 16, 15, 4}, {-40, -25, 85, 4}},
        {{25, 16, 5, 4}, {45, -25, 5, 4}},
    };
    EXPECT_EQ(patches, expected);
}

TEST(SlicedPatches, BordersShrinkTogetherWhenTheRectangleIsSmallerThanThem) {
    struct Case {
        float width;
        float height;
        float left;    // target width of the left column
        float bottom;  // target height of the bottom row
        size_t count;
    };
    const Case cases[] = {
        {100, 100, 20, 20, 9},
        {40, 40, 20, 20, 4},  // exactly the borders: the middle has no room, nothing shrinks
        {20, 40, 10, 20, 4},  // half as wide: both side borders halve
        {20, 10, 10, 5, 4},
        {100, 10, 20, 5, 6},  // too low only: the middle column stays
    };
    for (const Case& c : cases) {
        const std::vector<Patch> patches =
            All(SlicedPatches(60, 60, {20, 20, 20, 20}, c.width, c.height));
        ASSERT_EQ(patches.size(), c.count) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(patches.front().target.width, c.left) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(patches.front().target.x, -c.width / 2);
        EXPECT_FLOAT_EQ(patches.front().target.y + patches.front().target.height, c.height / 2);
        float bottom_row = 0;
        for (const Patch& patch : patches) {
            if (patch.target.y == -c.height / 2) bottom_row = patch.target.height;
        }
        EXPECT_FLOAT_EQ(bottom_row, c.bottom) << c.width << "x" << c.height;
    }
}

TEST(SlicedPatches, WithoutBordersTheSpriteIsStretchedWhole) {
    EXPECT_EQ(All(SlicedPatches(8, 4, {0, 0, 0, 0}, 80, 20)),
              (std::vector<Patch>{{{0, 0, 8, 4}, {-40, -10, 80, 20}}}));
}

TEST(TiledPatches, RepeatsFromTheLowerLeftAndCutsTheLastRowAndColumn) {
    const std::vector<Patch> tiles = TiledPatches(10, 10, 25, 15);
    ASSERT_EQ(tiles.size(), 6u);
    EXPECT_EQ(tiles[0], (Patch{{0, 0, 10, 10}, {-12.5f, -7.5f, 10, 10}}));
    // The last column shows the left half of the sprite; the top row its bottom half.
    EXPECT_EQ(tiles[2], (Patch{{0, 0, 5, 10}, {7.5f, -7.5f, 5, 10}}));
    EXPECT_EQ(tiles[5], (Patch{{0, 5, 5, 5}, {7.5f, 2.5f, 5, 5}}));
    EXPECT_TRUE(TiledPatches(10, 10, 0, 15).empty());
    // However tiny the sprite and however long and thin the strip, the draws stay bounded.
    for (const Vec2 area : {Vec2{640, 1136}, Vec2{1, 1e6f}, Vec2{1e6f, 2}, Vec2{3, 1e12f}})
        EXPECT_LE(TiledPatches(1, 1, area.x, area.y).size(), MAX_TILES)
            << area.x << " x " << area.y;
}

TEST(FilledPatch, ShowsTheLeftShareOfSpriteAndRectangle) {
    struct Case {
        float amount;
        float shown;
    };
    const Case cases[] = {{0, 0}, {0.25f, 0.25f}, {1, 1}, {1.5f, 1}, {-1, 0}, {NAN, 0}};
    for (const Case& c : cases) {
        const Patch patch = FilledPatch(40, 10, 122, 10, c.amount);
        EXPECT_FLOAT_EQ(patch.source.width, 40 * c.shown) << c.amount;
        EXPECT_FLOAT_EQ(patch.target.width, 122 * c.shown) << c.amount;
        EXPECT_FLOAT_EQ(patch.target.x, -61) << c.amount;
    }
}

}  // namespace
}  // namespace kestrune
