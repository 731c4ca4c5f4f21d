// Painting only what changed must give the picture a full repaint gives. A scripted scene is
// painted step by step by two painters on the same tree, one keeping its picture and painting
// the damage, one repainting everything, and the two pictures are compared pixel for pixel.

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/stage.hpp"
#include "platform/input/rect_mask.hpp"
#include "platform/render/damage_regions.hpp"
#include "platform/render/painter.hpp"
#include "platform/resources/resources.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/label.hpp"
#include "tests/support/asset_folder.hpp"
#include "tests/support/software_canvas.hpp"

namespace kestrune {
namespace {

// Element positions in these scenes count from the middle of the screen, so x runs from -120 to
// 120 and y from -90 to 90. An image at {0, 0} with this size covers everything, and one centred
// at x = 120 is half outside.
constexpr int WIDTH = 240;
constexpr int HEIGHT = 180;

// Noise with every kind of opacity: any difference in how a scaled copy is sampled shows.
SpritePtr Pattern(int width, int height, unsigned seed, std::array<int, 4> border = {}) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    // The standard fixes the sequence of mt19937 for a given seed, so a pattern has the same bytes
    // on every run and a failing step can be repeated.
    std::mt19937 random(seed);
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
    // Rows are found through the pitch, since SDL may pad them beyond width * 4 bytes. Every byte
    // is drawn separately, alpha included, and the cast keeps the low eight bits.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width * 4; ++x)
            pixels[y * surface->pitch + x] = static_cast<std::uint8_t>(random());
    }
    return Sprite::FromSurface(surface, "pattern" + std::to_string(seed), border);
}

std::vector<std::uint32_t> Picture(testing::SoftwareCanvas& canvas) {
    // The buffer is packed without padding, 240 * 180 = 43200 pixels in rows of 960 bytes, so two
    // pictures can be compared index by index.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(WIDTH * HEIGHT));
    SDL_RenderReadPixels(canvas.Renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                         WIDTH * 4);
    return pixels;
}

// Both pictures must have the same length, as b is read at the indices of a. A count, unlike a
// plain yes or no, lets a failure tell a stray pixel from a whole region.
int DifferingPixels(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    int differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        differing += a[i] != b[i] ? 1 : 0;
    return differing;
}

class DamageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder.AddFont("Fonts/ASAP-Bold", testing::DEJAVU_SANS);
        folder.WriteManifest();
        resources = std::make_unique<Resources>(folder.Dir());
        stage.resources = resources.get();
        // A fatal failure in SetUp keeps the test body from running, so no test paints on a canvas
        // that could not be made.
        ASSERT_TRUE(tracked.IsReady()) << SDL_GetError();
        ASSERT_TRUE(full.IsReady()) << SDL_GetError();
        // If tracking were off here, both painters would repaint everything and the comparison
        // would pass without proving anything.
        ASSERT_TRUE(tracked.GetPainter().IsDamageTracked());
        full.GetPainter().SetDamageTracking(false);
    }

    // Returns the component, from which GetElement leads to the element for moving, hiding or
    // destroying it. A null sprite gives a plain rectangle in the image's colour.
    Image& AddImage(Element& parent, Vec2 position, Vec2 size, SpritePtr sprite,
                    Vec2 scale = {1, 1}) {
        Element& element = parent.AddChild({.position = position, .size = size, .scale = scale});
        return element.AddComponent<Image>(std::move(sprite));
    }

    // Paints both and fails with the step's name when the pictures differ.
    void PaintAndCompare(const std::string& step) {
        // Both paint the same tree in the same state, so any change must be made before this call.
        // The tracked canvas keeps its picture from step to step, so a pixel left wrong once can
        // show up again later, and the first step that fails is the one to look at.
        tracked.GetPainter().PaintTree(stage.Root(), background);
        full.GetPainter().PaintTree(stage.Root(), background);
        EXPECT_EQ(DifferingPixels(Picture(tracked), Picture(full)), 0) << step;
    }
    // Describes the tracked painter's latest paint only, so it must be read before that painter
    // paints again.
    const Painter::PaintReport& Report() { return tracked.GetPainter().LastPaint(); }

    testing::AssetFolder folder;
    // Declared before the stage, which is given a bare pointer to it, so that it is destroyed
    // after the stage and its elements.
    std::unique_ptr<Resources> resources;
    Stage stage;
    testing::SoftwareCanvas tracked{WIDTH, HEIGHT};
    testing::SoftwareCanvas full{WIDTH, HEIGHT};
    Color background = Color::Bytes(20, 30, 40);
};

TEST_F(DamageTest, PaintingTheDamageGivesTheSamePictureAsAFullRepaint) {
    Element& root = stage.Root();
    // A backdrop stretched over everything, sliced, so every region cuts into a scaled copy.
    Image& backdrop = AddImage(root, {0, 0}, {WIDTH, HEIGHT}, Pattern(37, 29, 1, {5, 5, 5, 5}));
    backdrop.type = ImageType::Sliced;
    // A machine at half scale with a masked window of cells moving through it, as a reel.
    Element& machine = root.AddChild({.position = {-40, 10}, .scale = {0.5f, 0.5f}});
    Element& window = machine.AddChild({.position = {0, 0}, .size = {120, 160}});
    // The mask cuts the cells to the window's rectangle, so a cell's damage can be smaller than
    // the cell itself, and resizing the window later changes what shows of cells that did not
    // move.
    window.AddComponent<RectMask>();
    AddImage(window, {0, 0}, {120, 160}, Pattern(11, 13, 2));
    std::vector<Element*> cells;
    // The cells are centred at y = -150, -90, -30, 30, 90 and 150, while the window reaches from
    // -80 to 80. Each is 50 * 1.05 = 52.5 high, so the outer two start wholly hidden, the next two
    // are cut by the edge and the middle two show in full.
    for (int i = 0; i < 6; ++i) {
        Image& cell = AddImage(window, {0, static_cast<float>(i) * 60 - 150}, {50, 50},
                               Pattern(40, 40, 10 + static_cast<unsigned>(i)), {1.05f, 1.05f});
        cells.push_back(&cell.GetElement());
    }
    Image& frame = AddImage(machine, {0, 0}, {130, 170}, Pattern(24, 24, 3, {6, 6, 6, 6}));
    frame.type = ImageType::Sliced;
    // A flash that fades, a plain rectangle, a tiled strip, a turned and a mirrored picture.
    Image& flash = AddImage(root, {60, 40}, {50, 30}, Pattern(20, 10, 4));
    // Fully transparent at first, so the step that fades it in must damage a place where nothing
    // was visible before.
    flash.color.a = 0;
    Image& plain = AddImage(root, {70, -50}, {30, 20}, nullptr);
    plain.color = {1, 0.5f, 0, 0.6f};
    Image& tiled = AddImage(root, {-60, -70}, {90, 17}, Pattern(13, 9, 5));
    tiled.type = ImageType::Tiled;
    Image& turned = AddImage(root, {90, 60}, {30, 20}, Pattern(15, 10, 6));
    turned.GetElement().rotation = 30;
    Image& mirrored = AddImage(root, {-90, 60}, {33, 21}, Pattern(15, 10, 7), {-1, 1});
    Element& counter = root.AddChild({.position = {40, -20}, .size = {110, 30}});
    Label& text = counter.AddComponent<Label>();
    text.font = resources->GetFont("Fonts/ASAP-Bold");
    text.font_size = 20;
    // With the text held at the right, a change of its width moves the left edge, so old and new
    // extents can differ.
    text.anchor = TextAnchor::MiddleRight;
    text.outline = LabelOutline{};
    text.text = "1,000";
    Image& popup = AddImage(root, {10, 0}, {60, 40}, Pattern(30, 20, 8));

    PaintAndCompare("first paint");
    EXPECT_TRUE(Report().is_full);
    PaintAndCompare("nothing changed");
    // An unchanged tree must cost no painting at all, not merely give the same picture.
    EXPECT_EQ(Report().pixels, 0);

    // The steps build on one another and their order matters: the pop-up is hidden before it is
    // shown, and the flash fades in before it brightens. No step may use an element after the one
    // that destroys it, so the loops over all the cells come before cells[3] goes, and the pop-up
    // goes last.
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"cells move a fraction of a pixel",
         [&] {
             // At the machine's half scale this is 0.15 of a pixel. No edge moves by a whole
             // pixel, yet the scaled cells may be sampled differently, which the noise in their
             // patterns makes visible.
             for (Element* cell : cells)
                 cell->position.y -= 0.3f;
         }},
        {"cells move by whole rows",
         [&] {
             for (Element* cell : cells)
                 cell->position.y -= 37;
         }},
        {"a cell swells",
         [&] {
             cells[2]->scale = {1.1f, 1.1f};
         }},
        {"the flash fades in", [&] { flash.color.a = 0.4f; }},
        {"the flash brightens", [&] { flash.color.a = 0.9f; }},
        {"the counter ticks", [&] { text.text = "1,250"; }},
        {"the counter fades", [&] { text.color.a = 0.5f; }},
        {"the rectangle is recoloured",
         [&] {
             plain.color = {0, 1, 1, 0.3f};
         }},
        {"the pop-up moves to the back", [&] { popup.GetElement().MoveToBack(); }},
        {"the pop-up comes to the front", [&] { popup.GetElement().MoveToFront(); }},
        {"the flash moves under the pop-up",
         [&] { flash.GetElement().SetSiblingIndex(popup.GetElement().SiblingIndex()); }},
        {"the pop-up is hidden", [&] { popup.GetElement().SetActive(false); }},
        {"the pop-up is shown", [&] { popup.GetElement().SetActive(true); }},
        {"the window's mask narrows", [&] { window.size.x = 80; }},
        {"the window moves", [&] { window.position.x += 9.5f; }},
        {"a cell is destroyed", [&] { cells[3]->Destroy(); }},
        {"the tiled strip grows", [&] { tiled.GetElement().size.x = 120; }},
        {"the turned picture turns", [&] { turned.GetElement().rotation = 75; }},
        {"the mirrored picture flips back",
         [&] {
             mirrored.GetElement().scale = {1, 1};
         }},
        {"the machine is rescaled",
         [&] {
             machine.scale = {0.55f, 0.5f};
         }},
        {"the frame changes sprite",
         [&] {
             frame.SetSprite(Pattern(24, 24, 9, {4, 4, 4, 4}));
         }},
        {"something half off the screen",
         [&] {
             AddImage(root, {WIDTH / 2.0f, 0}, {60, 60}, Pattern(17, 17, 12));
         }},
        {"a new cell appears in the window",
         [&] {
             AddImage(window, {5, 5}, {40, 40}, Pattern(9, 9, 13), {1.05f, 1.05f});
         }},
        {"the pop-up is destroyed", [&] { popup.GetElement().Destroy(); }},
    };
    for (const auto& [name, change] : steps) {
        change();
        PaintAndCompare(name);
    }
    // The background lies under the whole picture, so changing it leaves no part that can be kept,
    // although no element has changed.
    background = Color::Bytes(60, 0, 0);
    PaintAndCompare("a new background colour");
    EXPECT_TRUE(Report().is_full);
}

TEST_F(DamageTest, OnlyTheNeighbourhoodOfAChangeIsPaintedAgain) {
    Image& backdrop = AddImage(stage.Root(), {0, 0}, {WIDTH, HEIGHT}, Pattern(16, 16, 1));
    Image& small = AddImage(stage.Root(), {-80, 50}, {20, 20}, Pattern(8, 8, 2));
    Image& other = AddImage(stage.Root(), {80, -50}, {20, 20}, Pattern(8, 8, 3));
    PaintAndCompare("first paint");
    small.GetElement().position.x += 4;
    PaintAndCompare("one moves");
    EXPECT_FALSE(Report().is_full);
    EXPECT_EQ(Report().regions, 1u);
    // The image is 20 by 20 and moves 4 to the right, so its old and new places together cover 24
    // * 20 = 480 pixels. The limit of 900 leaves some room for a margin around them.
    EXPECT_LT(Report().pixels, 30 * 30);
    // One image only changes colour and the other only moves. They stand 160 apart across and 100
    // apart down, so joining them would repaint a large stretch that did not change, and two
    // regions are expected.
    other.color = {1, 1, 1, 0.5f};
    small.GetElement().position.x -= 4;
    PaintAndCompare("two far apart change");
    EXPECT_EQ(Report().regions, 2u);
    // Most of the screen changing is painted whole.
    backdrop.GetElement().position.x = 3;
    PaintAndCompare("the backdrop moves");
    EXPECT_TRUE(Report().is_full);
}

TEST_F(DamageTest, InvalidatingOrDrawingOverThePictureRepaintsEverythingNextTime) {
    Image& image = AddImage(stage.Root(), {0, 0}, {40, 40}, Pattern(8, 8, 1));
    PaintAndCompare("first paint");
    tracked.GetPainter().Invalidate();
    PaintAndCompare("invalidated");
    EXPECT_TRUE(Report().is_full);
    // This draws on the tracked canvas alone, outside PaintTree. The full canvas has no such
    // drawing, so the pictures would differ if the next paint did not cover it.
    tracked.GetPainter().PaintElement(image.GetElement(), {{30, 0}});
    PaintAndCompare("after drawing over the picture");
    EXPECT_TRUE(Report().is_full);
    tracked.GetPainter().SetView({WIDTH, HEIGHT}, 1);
    PaintAndCompare("after the view was set");
    EXPECT_TRUE(Report().is_full);
    // Scaled to a logical size (an emulated screen in a window), every paint is whole.
    SDL_RenderSetLogicalSize(tracked.Renderer(), WIDTH / 2, HEIGHT / 2);
    // Only the tracked canvas has the logical size, so its picture can no longer be compared with
    // the other and only the report is checked. The small move before the second paint would
    // otherwise be a case for painting one region.
    tracked.GetPainter().PaintTree(stage.Root(), background);
    image.GetElement().position.x += 1;
    tracked.GetPainter().PaintTree(stage.Root(), background);
    EXPECT_TRUE(Report().is_full);
}

TEST(DamageRegions, CloseRectanglesMergeAndFarOnesStayApart) {
    struct Case {
        const char* name;
        std::vector<PixelRect> added;
        std::vector<PixelRect> expected;  // in any order
    };
    // Rectangles are x, y, width and height. In the gap case the first ends at 10 and the second
    // starts at 15, near enough to become one of width 25. The bridge spans 5 to 55 and touches
    // both others, so a merge has to go on to whatever the grown rectangle now reaches, ending as
    // 0 to 60. Cutting to the screen turns -5 to 5 into 0 to 5, and 95 to 115 into 95 to 100.
    const std::vector<Case> cases = {
        {"one", {{10, 10, 5, 5}}, {{10, 10, 5, 5}}},
        {"overlapping", {{10, 10, 20, 20}, {20, 20, 20, 20}}, {{10, 10, 30, 30}}},
        {"a gap smaller than the merge gap", {{0, 0, 10, 10}, {15, 0, 10, 10}}, {{0, 0, 25, 10}}},
        {"far apart", {{0, 0, 10, 10}, {50, 50, 10, 10}}, {{0, 0, 10, 10}, {50, 50, 10, 10}}},
        {"a bridge joins two", {{0, 0, 10, 10}, {50, 0, 10, 10}, {5, 0, 50, 5}}, {{0, 0, 60, 10}}},
        {"cut to the screen", {{-5, -5, 10, 10}, {95, 95, 20, 20}}, {{0, 0, 5, 5}, {95, 95, 5, 5}}},
        {"off the screen or empty", {{200, 0, 10, 10}, {10, 10, 0, 5}}, {}},
    };
    for (const Case& c : cases) {
        DamageRegions regions({0, 0, 100, 100});
        for (const PixelRect& rect : c.added)
            regions.Add(rect);
        std::vector<PixelRect> got(regions.begin(), regions.end());
        // Equal counts together with finding each expected rectangle prove that the two sets
        // match, whatever order the regions come in.
        EXPECT_EQ(got.size(), c.expected.size()) << c.name;
        for (const PixelRect& want : c.expected)
            EXPECT_NE(std::find(got.begin(), got.end(), want), got.end()) << c.name;
    }
}

TEST(DamageRegions, TooManyRegionsAreMergedWhereLeastIsWastedAndNeverOverlap) {
    DamageRegions regions({0, 0, 1000, 1000});
    // Forty squares of 10 by 10 stand in eight columns and five rows, 110 apart, so the far corner
    // is at 850 by 490, well inside the bounds, and none is cut.
    for (int i = 0; i < 40; ++i)
        regions.Add({(i % 8) * 120, (i / 8) * 120, 10, 10});
    EXPECT_LE(regions.Count(), DamageRegions::MAX_REGIONS);
    std::int64_t covered = 0;
    for (const PixelRect& a : regions) {
        covered += a.Area();
        for (const PixelRect& b : regions) {
            // Compared by address, so only a region's meeting with itself is skipped. Two separate
            // regions with equal values would still be reported as overlapping.
            if (&a != &b) {
                EXPECT_FALSE(Overlap(a, b));
            }
        }
    }
    EXPECT_EQ(covered, regions.Area());
    // Merging may add area between the squares but must not lose any. The forty do not overlap, so
    // at least 40 * 100 = 4000 pixels have to stay covered.
    EXPECT_GE(covered, 40 * 100);
}

}  // namespace
}  // namespace kestrune
