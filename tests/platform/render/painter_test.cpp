/*
 * Paints small element trees with the software renderer and checks single pixels of the result.
 * The fixture writes sprites to a temporary asset folder, loads them through Resources and builds
 * images under the stage's root; Paint then draws the tree and At reads back a pixel. The tests
 * cover the mapping from units to pixels, the image types, masks, tints, decoding, the texture
 * cache and screenshots. Changes to the tree show only after another Paint, so tests that alter an
 * element paint again before reading.
 */
#include "platform/render/painter.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "platform/core/stage.hpp"
#include "platform/input/rect_mask.hpp"
#include "platform/resources/resources.hpp"
#include "platform/ui/image.hpp"
#include "tests/support/asset_folder.hpp"
#include "tests/support/software_canvas.hpp"

namespace kestrune {
namespace {

// With channels of only 0 or 1, these colours survive the trip through 8-bit pixels unchanged and
// can be compared exactly.
constexpr Color RED{1, 0, 0, 1};
constexpr Color GREEN{0, 1, 0, 1};
constexpr Color BLUE{0, 0, 1, 1};
constexpr Color YELLOW{1, 1, 0, 1};

// A 200 x 100 unit window drawn one pixel per unit by the software renderer:
// design (0, 0) is pixel (100, 50) and y grows upwards.
class PainterTest : public ::testing::Test {
  protected:
    // The order matters: the sprites go into the folder before the manifest is written, and
    // Resources opens the folder after that. A failed assertion here keeps the test body from
    // running, so the tests can use the painter without a null check.
    void SetUp() override {
        folder.AddSplitSprite("Images/split", 40, 20, GREEN, BLUE);
        folder.AddSprite("Images/frame", 30, 30, WHITE, {10, 10, 10, 10});
        folder.AddSprite("Images/glass", 30, 30, {1, 1, 1, 0.5f}, {10, 10, 10, 10});
        folder.WriteManifest();
        resources = std::make_unique<Resources>(folder.Dir());
        stage.resources = resources.get();
        canvas = std::make_unique<testing::SoftwareCanvas>(200, 100);
        ASSERT_TRUE(canvas->IsReady()) << SDL_GetError();
        painter = &canvas->GetPainter();
    }

    // The position is that of the image's centre, measured from its parent's centre. The image
    // belongs to its element in the tree, so the reference lasts only as long as that element.
    Image& AddImage(Element& parent, Vec2 position, Vec2 size, Color color,
                    const char* sprite = nullptr) {
        Element& element = parent.AddChild({.position = position, .size = size});
        Image& image = element.AddComponent<Image>(sprite ? resources->GetSprite(sprite) : nullptr);
        image.color = color;
        return image;
    }
    // Takes window pixels, with y counted down from the top, unlike the design units that elements
    // use.
    Color At(int x, int y) { return painter->ReadPixel(x, y); }
    void Paint() { painter->PaintTree(stage.Root()); }

    // Members are destroyed from the last to the first: the canvas with its painter, then the
    // stage, then the resources the stage points at, then the folder. Moving a declaration changes
    // that order.
    testing::AssetFolder folder;
    std::unique_ptr<Resources> resources;
    Stage stage;
    std::unique_ptr<testing::SoftwareCanvas> canvas;
    Painter* painter = nullptr;
};

TEST_F(PainterTest, DesignUnitsMapToPixelsFromTheCentreWithYUp) {
    EXPECT_FLOAT_EQ(painter->ToPixels({0, 0}).x, 100);
    EXPECT_FLOAT_EQ(painter->ToPixels({0, 0}).y, 50);
    EXPECT_FLOAT_EQ(painter->ToPixels({-100, 50}).x, 0);
    EXPECT_FLOAT_EQ(painter->ToPixels({-100, 50}).y, 0);
    // At two units a pixel, (100, -50) lies 50 pixels right of the centre and 25 below it: 100 +
    // 50 = 150 and 50 + 25 = 75.
    painter->SetView({400, 200}, 2.0f);  // two units a pixel
    EXPECT_FLOAT_EQ(painter->ToPixels({100, -50}).x, 150);
    EXPECT_FLOAT_EQ(painter->ToPixels({100, -50}).y, 75);
}

TEST_F(PainterTest, AnImageWithoutSpriteIsAPlainRectangleOfItsColour) {
    // A sprite that is not in the folder leaves the image with none. Its centre falls on pixel
    // (50, 30), so it covers 40 to 60 across and 25 to 35 down; the checks below sit just inside
    // and just outside those edges.
    Image& image = AddImage(stage.Root(), {-50, 20}, {20, 10}, RED, "Images/no_such_sprite");
    EXPECT_EQ(image.SpritePath(), "");
    Paint();
    EXPECT_EQ(At(50, 30), RED);
    EXPECT_EQ(At(41, 26), RED);
    EXPECT_EQ(At(38, 30), BLACK);
    EXPECT_EQ(At(50, 36), BLACK);
}

TEST_F(PainterTest, SpritesAreDrawnUprightTurnedAndTinted) {
    // Centred on pixel 150 and 40 wide, so green covers 130 to 150 and blue 150 to 170.
    Image& upright = AddImage(stage.Root(), {50, 0}, {40, 20}, WHITE, "Images/split");
    EXPECT_EQ(upright.SpritePath(), "Images/split");
    // Turned a quarter counter-clockwise: the sprite's left (green) half points down.
    Image& turned = AddImage(stage.Root(), {-50, 0}, {40, 20}, WHITE, "Images/split");
    turned.GetElement().rotation = 90;
    // Half-transparent white over the black background comes out as mid grey. The check allows
    // 0.01 because one half has no exact 8-bit value.
    AddImage(stage.Root(), {0, 35}, {10, 10}, {1, 1, 1, 0.5f});
    Paint();
    EXPECT_EQ(At(135, 50), GREEN);
    EXPECT_EQ(At(165, 50), BLUE);
    EXPECT_EQ(At(50, 65), GREEN);
    EXPECT_EQ(At(50, 35), BLUE);
    EXPECT_EQ(At(50, 50 + 25), BLACK);  // 40 long, so nothing 25 below the centre
    const Color grey = At(100, 15);
    EXPECT_NEAR(grey.r, 0.5f, 0.01f);
}

// A picture of the asset folder is kept once, in its texture: drawn at its own size and then
// at twice it, its copy at the larger size is made from the texture's pixels.
TEST_F(PainterTest, AnAssetPictureLivesInItsTextureAndIsScaledFromIt) {
    Image& image = AddImage(stage.Root(), {0, 0}, {40, 20}, WHITE, "Images/split");
    Paint();
    EXPECT_EQ(At(85, 50), GREEN);
    EXPECT_EQ(At(115, 50), BLUE);
    EXPECT_FALSE(image.GetSprite()->HoldsPixels()) << "the texture holds them";
    // Now 60 to 140 across and 30 to 70 down. Pixels 65 and 135 were outside the smaller picture,
    // and 99 and 101 lie on either side of the colour change at 100, which has to stay sharp when
    // enlarged.
    image.GetElement().size = {80, 40};
    Paint();
    EXPECT_EQ(At(65, 50), GREEN);
    EXPECT_EQ(At(135, 50), BLUE);
    EXPECT_EQ(At(65, 32), GREEN);
    EXPECT_EQ(At(99, 50), GREEN);
    EXPECT_EQ(At(101, 50), BLUE);
    EXPECT_FALSE(image.GetSprite()->HoldsPixels()) << "not decoded again for the copy";
}

// An asset picture is decoded straight into its texture when the decoder takes its kind; one
// of another kind still draws through the general decoder, and a damaged one draws nothing.
TEST_F(PainterTest, AssetPicturesOfEveryKindDrawWhateverDecodesThem) {
    // Makes a red PNG by saving a surface of the given format and reading the file back. If the
    // surface cannot be made or saved it returns no bytes, which the size check in the loop
    // reports.
    const auto encoded = [&](Uint32 format, bool is_damaged) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, format);
        // A palette surface can only hold colours from its palette, and SDL_MapRGB picks the
        // nearest entry. Making entry 0 red gives it an exact match.
        if (surface != nullptr && surface->format->palette != nullptr) {
            const SDL_Color red{255, 0, 0, 255};
            SDL_SetPaletteColors(surface->format->palette, &red, 0, 1);
        }
        if (surface != nullptr)
            SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 0, 0));
        const std::filesystem::path file = folder.Dir() / "kind.png";
        const bool is_saved = surface != nullptr && IMG_SavePNG(surface, file.c_str()) == 0;
        // Runs on the failure path too; SDL_FreeSurface accepts a null pointer.
        SDL_FreeSurface(surface);
        std::vector<unsigned char> bytes;
        if (!is_saved) return bytes;
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        // The compressed data's first byte (right after the header chunk) names no method.
        if (is_damaged && bytes.size() > 41) bytes[41] = 0;
        return bytes;
    };
    struct Case {
        const char* name;
        Uint32 format;
        // The colour type as the PNG header stores it: 2 for RGB, 3 for palette, 6 for RGBA. It is
        // byte 25 of the file: 8 of signature, 8 of chunk length and type, 4 each of width and
        // height, and 1 of bit depth come before it.
        int png_colour_type;
        bool is_damaged;
        Color drawn;
    };
    // The damaged cases use formats without a palette. Byte 41 is the first of the compressed data
    // only if that chunk directly follows the header (8 + 25 + 8), and a palette would be stored
    // between them.
    const Case cases[] = {
        {"RGBA", SDL_PIXELFORMAT_RGBA32, 6, false, RED},
        {"opaque RGB", SDL_PIXELFORMAT_RGB24, 2, false, RED},
        {"palette", SDL_PIXELFORMAT_INDEX8, 3, false, RED},
        {"damaged", SDL_PIXELFORMAT_RGBA32, 6, true, BLACK},
        {"damaged opaque", SDL_PIXELFORMAT_RGB24, 2, true, BLACK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> bytes = encoded(c.format, c.is_damaged);
        // Guards the index 25 below, and both checks must come before the bytes are moved into the
        // sprite.
        ASSERT_GT(bytes.size(), 25u);
        ASSERT_EQ(bytes[25], c.png_colour_type) << "the kind of picture this case is about";
        Image& image = AddImage(stage.Root(), {0, 0}, {40, 20}, WHITE);
        image.SetSprite(Sprite::Deferred(std::move(bytes), "Images/kind", {}, 64));
        ASSERT_NE(image.GetSprite(), nullptr);
        Paint();
        EXPECT_EQ(At(100, 50), c.drawn);
        EXPECT_FALSE(image.GetSprite()->HoldsPixels());
        image.GetElement().size = {80, 40};  // and its copy at twice the size
        Paint();
        EXPECT_EQ(At(65, 35), c.drawn);
        // The element stays in the tree, so it is switched off. Otherwise the red of the earlier
        // cases would still be drawn where a damaged picture is expected to leave black.
        image.GetElement().SetActive(false);
    }
}

TEST_F(PainterTest, LaterSiblingsLieOnTopAndInactiveElementsAreNotDrawn) {
    // Red covers pixels 80 to 120 and green 90 to 130, so 85 shows red alone and 100 has both.
    // Blue is last and would win at 100 if it were drawn.
    Image& red = AddImage(stage.Root(), {0, 0}, {40, 40}, RED);
    AddImage(stage.Root(), {10, 0}, {40, 40}, GREEN);
    Image& hidden = AddImage(stage.Root(), {0, 0}, {10, 10}, BLUE);
    hidden.GetElement().SetActive(false);
    Paint();
    EXPECT_EQ(At(85, 50), RED);
    EXPECT_EQ(At(100, 50), GREEN);
    // Front means last among the siblings, hence painted last and on top.
    red.GetElement().MoveToFront();
    Paint();
    EXPECT_EQ(At(100, 50), RED);
}

TEST_F(PainterTest, MasksClipTheirDescendantsAndNestedMasksIntersect) {
    // Mask 20 x 20 at the centre (pixels 90 ... 110); its child is 80 wide.
    Element& window = stage.Root().AddChild({.size = {20, 20}});
    window.AddComponent<RectMask>();
    AddImage(window, {0, 0}, {80, 10}, YELLOW);
    // A nested mask shifted right by 10: only pixels 100 ... 110 are left for its child.
    Element& inner = window.AddChild({.position = {10, -20}, .size = {20, 40}});
    inner.AddComponent<RectMask>();
    // Moved up by 20 to undo the inner mask's offset, which puts the strip on rows 48 to 52,
    // across the row that is checked.
    AddImage(inner, {0, 20}, {80, 4}, RED);
    // Outside every mask again: not clipped.
    AddImage(stage.Root(), {0, -40}, {80, 4}, GREEN);
    Paint();
    EXPECT_EQ(At(91, 50), YELLOW);
    EXPECT_EQ(At(89, 50), BLACK);
    EXPECT_EQ(At(111, 50), BLACK);
    EXPECT_EQ(At(105, 50), RED);
    EXPECT_EQ(At(95, 50), YELLOW);  // the inner mask hides its child here
    // Column 70 lies outside both masks, so this fails if the clip is not lifted after their
    // children are painted.
    EXPECT_EQ(At(70, 90), GREEN);
}

TEST_F(PainterTest, AFilledImageShowsItsShareEvenWithoutSprite) {
    Image& bar = AddImage(stage.Root(), {0, 0}, {100, 10}, RED);
    bar.type = ImageType::Filled;
    // The bar covers 50 to 150, and 0.3 of its 100 pixels, counted from the left, ends at 80. The
    // checks at 78 and 82 stand on either side of that.
    bar.fill_amount = 0.3f;
    Paint();
    EXPECT_EQ(At(52, 50), RED);
    EXPECT_EQ(At(78, 50), RED);
    EXPECT_EQ(At(82, 50), BLACK);
}

TEST_F(PainterTest, ATiledImageRepeatsItsSpriteAtNativeSize) {
    // The 40 x 20 green-and-blue sprite over 100 x 20: two whole tiles and a cut half.
    Image& tiled = AddImage(stage.Root(), {0, 0}, {100, 20}, WHITE, "Images/split");
    tiled.type = ImageType::Tiled;
    Paint();
    const std::pair<int, Color> expected[] = {{55, GREEN}, {75, BLUE},   {95, GREEN},
                                              {115, BLUE}, {135, GREEN}, {145, GREEN}};
    for (const auto& [x, color] : expected)
        EXPECT_EQ(At(x, 50), color) << x;
    EXPECT_EQ(At(151, 50), BLACK);
}

TEST_F(PainterTest, NativeSizeComesFromTheSpriteAndStateSpritesReplaceIt) {
    Image& image = AddImage(stage.Root(), {0, 0}, {1, 1}, WHITE, "Images/frame");
    EXPECT_TRUE(image.SetNativeSize());
    EXPECT_EQ(image.GetElement().size, (Vec2{30, 30}));
    // The state sprite is named by its path and takes the place of the image's own sprite, also
    // for the native size.
    image.state_sprite = "Images/split";
    EXPECT_EQ(image.SpritePath(), "Images/split");
    EXPECT_TRUE(image.SetNativeSize());
    EXPECT_EQ(image.GetElement().size, (Vec2{40, 20}));
    image.state_sprite = "Images/missing";  // a state sprite that does not load changes nothing
    EXPECT_EQ(image.SpritePath(), "Images/frame");
    Image& empty = AddImage(stage.Root(), {0, 0}, {7, 7}, WHITE);
    // Without a sprite there is no size to take, so the call returns false and leaves the element
    // as it was.
    EXPECT_FALSE(empty.SetNativeSize());
    EXPECT_EQ(empty.GetElement().size, (Vec2{7, 7}));
}

TEST_F(PainterTest, StateTintMultipliesIntoTheColour) {
    Image& image = AddImage(stage.Root(), {0, 0}, {10, 10}, YELLOW);
    // Channel by channel, (1, 1, 0) times (1, 0, 1) is (1, 0, 0). The image's own colour is not
    // changed by the tint.
    image.state_tint = {1, 0, 1, 1};
    Paint();
    EXPECT_EQ(At(100, 50), RED);
}

TEST_F(PainterTest, ScreenshotsAreWrittenAsPng) {
    // Fills the left half of the window, so pixel (10, 10), read below, is blue.
    AddImage(stage.Root(), {-50, 0}, {100, 100}, BLUE);
    Paint();
    const std::filesystem::path file = folder.Dir() / "shot.png";
    ASSERT_TRUE(painter->Screenshot(file));
    SDL_Surface* shot = IMG_Load(file.c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 200);
    EXPECT_EQ(shot->h, 100);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_LockSurface(shot);
    // Rows are stepped by the pitch, since a surface may pad its rows beyond width times pixel
    // size.
    const auto* row = static_cast<const Uint8*>(shot->pixels) + 10 * shot->pitch;
    Uint32 pixel = 0;
    // Copies only as many bytes as a pixel has, which may be 3 or 4 depending on how the PNG was
    // loaded. The variable starts at zero so that a byte left uncopied does not hold garbage.
    SDL_memcpy(&pixel, row + 10 * shot->format->BytesPerPixel, shot->format->BytesPerPixel);
    SDL_UnlockSurface(shot);
    SDL_GetRGBA(pixel, shot->format, &r, &g, &b, &a);
    EXPECT_EQ(b, 255);
    EXPECT_EQ(r, 0);
    SDL_FreeSurface(shot);
    // A folder that does not exist has to give false and is not created on the way.
    EXPECT_FALSE(painter->Screenshot(folder.Dir() / "no such folder" / "shot.png"));
}

TEST_F(PainterTest, TexturesOfSpritesThatAreGoneAreFreed) {
    Image& image = AddImage(stage.Root(), {0, 0}, {10, 10}, WHITE, "Images/frame");
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    // Replaces the folder's sprite before the first paint, so only this picture has a texture when
    // the count is first taken.
    image.SetSprite(Sprite::FromSurface(picture));
    Paint();
    EXPECT_EQ(painter->TextureCount(), 1u);
    // Drops the only reference to the in-memory picture. The next paint adds a texture for the new
    // sprite and frees the old one; without that the count would be 2.
    image.SetSprite(resources->GetSprite("Images/frame"));
    Paint();
    EXPECT_EQ(painter->TextureCount(), 1u);  // the in-memory picture's texture went with it
}

TEST_F(PainterTest, APictureDrawnOverInPlaceShowsItsNewPixelsAtAnyScale) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    std::shared_ptr<Sprite> picture = Sprite::FromSurface(surface);
    // Writes into the same surface, so the sprite's identity does not change; MarkChanged is what
    // tells that the pixels did.
    auto fill = [&](Uint8 r, Uint8 g, Uint8 b) {
        SDL_FillRect(picture->Surface(), nullptr,
                     SDL_MapRGBA(picture->Surface()->format, r, g, b, 255));
        picture->MarkChanged();
    };
    fill(255, 0, 0);
    Image& native = AddImage(stage.Root(), {-50, 0}, {4, 4}, WHITE);
    native.SetSprite(picture);
    Image& scaled = AddImage(stage.Root(), {50, 0}, {4, 4}, WHITE);
    scaled.SetSprite(picture);
    // Drawn 20 by 12 pixels from a 4 by 4 picture, while the other image shows it at its own size.
    // A scaled copy kept from the first paint would still be red in the second.
    scaled.GetElement().scale = {5, 3};
    Paint();
    EXPECT_EQ(At(50, 50), RED);
    EXPECT_EQ(At(150, 50), RED);
    fill(0, 0, 255);
    Paint();
    EXPECT_EQ(At(50, 50), BLUE);
    EXPECT_EQ(At(150, 50), BLUE);
}

// A sliced picture stretched at the scale of a phone's screen (1.6875 pixels a unit) and at
// places between pixels: its nine pieces meet without a gap (which would show the background as
// a thin line) and without overlapping (which would show a half-transparent picture twice).
TEST_F(PainterTest, ASlicedImageAtAFractionalScaleShowsNoSeamBetweenItsPieces) {
    constexpr float PIXELS_PER_UNIT = 1.6875f;
    // The view is the window's size in units, about 118.5 by 59.3, together with the units one
    // pixel covers.
    painter->SetView({200 / PIXELS_PER_UNIT, 100 / PIXELS_PER_UNIT}, 1 / PIXELS_PER_UNIT);
    for (const Vec2 at : {Vec2{0, 0}, Vec2{0.3f, -0.45f}, Vec2{-7.71f, 2.2f}}) {
        SCOPED_TRACE(at.x);
        Element& box =
            AddImage(stage.Root(), at, {83.7f, 37.9f}, WHITE, "Images/glass").GetElement();
        Paint();
        const SDL_Rect pixels = painter->ToPixelRect(box.WorldRect());
        // The middle of the box is the reference. One layer of half-transparent white over black
        // gives 0.5, a gap would give 0, and two layers 0.75, so both faults differ from it.
        const Color inside = At(pixels.x + pixels.w / 2, pixels.y + pixels.h / 2);
        EXPECT_NEAR(inside.r, 0.5f, 0.01f);
        int seams = 0;
        // Leaves out the outermost ring of pixels, because the box may end partway through a pixel
        // there.
        for (int y = pixels.y + 1; y < pixels.y + pixels.h - 1; ++y) {
            for (int x = pixels.x + 1; x < pixels.x + pixels.w - 1; ++x)
                seams += At(x, y) == inside ? 0 : 1;
        }
        EXPECT_EQ(seams, 0);
        // Without this the next box would be blended over this one, and its middle would no longer
        // be 0.5.
        box.Destroy();
    }
}

}  // namespace
}  // namespace kestrune
