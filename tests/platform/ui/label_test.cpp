/*
 * Exercises labels from layout to pixels, using font files in a temporary asset folder and a 200
 * by 100 software canvas. The fixture builds the folder, opens Resources on it, hands that to the
 * stage and keeps the canvas's painter. A test adds a label under the stage root, paints the tree,
 * then reads pixels back, asks the label for its layout or compares its render count. Two tests go
 * below the label and call the font splitting and text rendering functions directly.
 */
#include "platform/ui/label.hpp"

#include <cstdint>
#include <filesystem>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/stage.hpp"
#include "platform/render/painter.hpp"
#include "platform/resources/resources.hpp"
#include "platform/text/font_runs.hpp"
#include "platform/text/text_renderer.hpp"
#include "tests/support/asset_folder.hpp"
#include "tests/support/software_canvas.hpp"

namespace kestrune {
namespace {

// Labels with real fonts: DejaVu Sans as the label font and as the fallback, and
// a seven-segment font that has digits but no stars.
class LabelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder.AddFont("Fonts/ASAP-Bold", testing::DEJAVU_SANS);
        folder.AddFont("Fonts/Digital-7MonoA", testing::DSEG7);
        folder.AddFont("Fonts/Fallback", testing::DEJAVU_SANS);
        folder.WriteManifest();
        resources = std::make_unique<Resources>(folder.Dir());
        stage.resources = resources.get();
        canvas = std::make_unique<testing::SoftwareCanvas>(200, 100);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with
        // painter still null.
        ASSERT_TRUE(canvas->IsReady()) << SDL_GetError();
        painter = &canvas->GetPainter();
    }

    // The element belongs to the stage's tree, and each call adds another child, so labels added
    // earlier are painted too. A font that can't be found leaves label.font null.
    Label& AddLabel(const char* font, const char* text, int size, Vec2 box) {
        Element& element = stage.Root().AddChild({.size = box});
        Label& label = element.AddComponent<Label>();
        label.font = resources->GetFont(font);
        label.text = text;
        label.font_size = size;
        label.anchor = TextAnchor::MiddleCenter;
        return label;
    }
    // How many pixels of the window are lit (not the black background).
    int LitPixels(int left = 0, int top = 0, int right = 200, int bottom = 100) {
        // right and bottom are exclusive, so neighbouring areas can be added up without counting a
        // pixel twice.
        int lit = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                const Color c = painter->ReadPixel(x, y);
                // The three channels are summed, so a faint edge pixel of 0.05 in each gives 0.15
                // and is not counted, while pure red gives 1 and is.
                if (c.r + c.g + c.b > 0.2f) ++lit;
            }
        }
        return lit;
    }

    // Members are destroyed in reverse order: the stage, which holds a plain pointer to the
    // resources, goes before them, and the folder goes last.
    testing::AssetFolder folder;
    std::unique_ptr<Resources> resources;
    Stage stage;
    std::unique_ptr<testing::SoftwareCanvas> canvas;
    Painter* painter = nullptr;
};

TEST_F(LabelTest, TextIsDrawnInsideItsBoxAndCatchesNoTouches) {
    Label& label = AddLabel("Fonts/ASAP-Bold", "WIN", 30, {120, 40});
    EXPECT_FALSE(label.is_raycast_target);
    EXPECT_EQ(label.Text(), "WIN");
    painter->PaintTree(stage.Root());
    // The box sits in the middle of the window: (200 - 120) / 2 = 40 to 160 across and (100 - 40)
    // / 2 = 30 to 70 down.
    EXPECT_GT(LitPixels(40, 30, 160, 70), 50);
    EXPECT_EQ(LitPixels(0, 0, 200, 30) + LitPixels(0, 70, 200, 100), 0);
    // Left-aligned text starts at the box's left edge.
    label.anchor = TextAnchor::MiddleLeft;
    painter->PaintTree(stage.Root());
    EXPECT_GT(LitPixels(40, 30, 60, 70), 0);
    // The text now starts at 40, so dark columns from 130 on mean it is less than 90 pixels wide.
    EXPECT_EQ(LitPixels(130, 30, 160, 70), 0);
}

TEST_F(LabelTest, BestFitShrinksLongTextToTheBoxDownToTheMinimum) {
    Label& label = AddLabel("Fonts/ASAP-Bold", "FREE CREDITS", 50, {100, 60});
    label.is_best_fit = true;
    label.best_fit_max = 50;
    const TextLayout layout = label.LayOut();
    EXPECT_TRUE(layout.fits);
    EXPECT_LT(layout.font_size, 50);
    EXPECT_GE(layout.font_size, Label::BEST_FIT_MIN);
    label.text = "A VERY LONG TEXT THAT CAN NEVER FIT IN SUCH A SMALL BOX AT ANY SIZE AT ALL";
    // Even the smallest size is too big for this text, so shrinking stops at the minimum instead
    // of going on until it fits.
    EXPECT_EQ(label.LayOut().font_size, Label::BEST_FIT_MIN);
    label.is_best_fit = false;
    // Without best fit the label's own font_size is used as it is, although the text overflows the
    // box.
    EXPECT_EQ(label.LayOut().font_size, 50);
}

TEST_F(LabelTest, ThePictureIsMadeAgainOnlyWhenWhatItShowsChanges) {
    Label& label = AddLabel("Fonts/ASAP-Bold", "1,000", 30, {120, 40});
    painter->PaintTree(stage.Root());
    // Nothing changed since the first paint, so the picture is reused and the count stays at 1.
    painter->PaintTree(stage.Root());
    EXPECT_EQ(label.RenderCount(), 1);
    label.color.a = 0.3f;  // blinking changes only the opacity
    painter->PaintTree(stage.Root());
    EXPECT_EQ(label.RenderCount(), 1);
    label.text = "2,000";
    painter->PaintTree(stage.Root());
    EXPECT_EQ(label.RenderCount(), 2);
    // Red, the new box size and the new scale each cost one more picture, taking the count from 2
    // to 5.
    label.color = {1, 0, 0, 1};
    painter->PaintTree(stage.Root());
    label.GetElement().size = {140, 40};
    painter->PaintTree(stage.Root());
    label.GetElement().scale = {2, 2};
    painter->PaintTree(stage.Root());
    EXPECT_EQ(label.RenderCount(), 5);
}

TEST_F(LabelTest, AMissingFontDrawsNothing) {
    Label& label = AddLabel("Fonts/NoSuchFont", "TEXT", 30, {120, 40});
    EXPECT_EQ(label.font, nullptr);
    painter->PaintTree(stage.Root());
    EXPECT_EQ(LitPixels(), 0);
}

TEST_F(LabelTest, GlyphsTheFontLacksComeFromTheFallback) {
    const FontPtr digits = resources->GetFont("Fonts/Digital-7MonoA");
    const FontPtr fallback = resources->GetFont("Fonts/Fallback");
    ASSERT_NE(digits, nullptr);
    ASSERT_NE(fallback, nullptr);
    EXPECT_TRUE(digits->HasGlyph(U'8'));
    // The seven-segment font has no thousands separator either: credit counts need it.
    for (char32_t c : {U'★', U'✚', U'—', U','}) {
        EXPECT_FALSE(digits->HasGlyph(c));
        EXPECT_TRUE(fallback->HasGlyph(c));
    }
    // The first test decides: '8' passes it and gets false, the star fails it but passes the
    // second and gets true, which marks a fallback run.
    const auto runs = SplitByFont(
        U"8★8", [&](char32_t c) { return digits->HasGlyph(c); },
        [&](char32_t c) { return fallback->HasGlyph(c); });
    EXPECT_EQ(runs, (std::vector<FontRun>{{U"8", false}, {U"★", true}, {U"8", false}}));

    // Drawn, the star shows the fallback's glyph: as wide, and with ink.
    EXPECT_FLOAT_EQ(FontMeasurer(*digits, fallback.get()).Width(U"★", 30),
                    FontMeasurer(*fallback, nullptr).Width(U"★", 30));
    // No fallback_font is set here, so this also covers a label that names no fallback of its own.
    AddLabel("Fonts/Digital-7MonoA", "★", 40, {100, 60});
    painter->PaintTree(stage.Root());
    EXPECT_GT(LitPixels(), 100);
}

TEST_F(LabelTest, AnOutlineSurroundsTheGlyphsInItsOwnColour) {
    const FontPtr font = resources->GetFont("Fonts/ASAP-Bold");
    TextSettings settings{.font_size = 40, .anchor = TextAnchor::UpperLeft};
    const TextLayout layout =
        LayOutText(ParseRichText("I"), settings, FontMeasurer(*font, nullptr));
    const SpritePtr plain = RenderText(layout, *font, nullptr, {});
    const SpritePtr outlined = RenderText(layout, *font, nullptr, {true, {255, 0, 0, 255}, 3});
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(outlined, nullptr);
    // The outline is 3 pixels wide and adds to both sides: 3 + 3 = 6.
    EXPECT_EQ(outlined->Width(), plain->Width() + 6);
    // Across the middle row: the outline adds red pixels on both sides of the white stroke.
    auto row = [](const SpritePtr& picture, int y) {
        std::string marks;
        const auto* pixels = static_cast<const std::uint8_t*>(picture->Surface()->pixels) +
                             y * picture->Surface()->pitch;
        for (int x = 0; x < picture->Width(); ++x) {
            const std::uint8_t* p = pixels + x * 4;
            // Mostly clear pixels become '.'. Green tells the rest apart, since white has it at
            // 255 and the red outline at 0.
            marks += p[3] < 128 ? '.' : (p[1] > 128 ? 'W' : 'R');
        }
        return marks;
    };
    const std::string middle = row(outlined, outlined->Height() / 2);
    const size_t first_white = middle.find('W');
    // Without this stop, npos - 3 below would be past the end of the string and substr would
    // throw.
    ASSERT_NE(first_white, std::string::npos);
    EXPECT_EQ(middle.substr(first_white - 3, 3), "RRR");
    EXPECT_EQ(middle.substr(middle.rfind('W') + 1, 3), "RRR");
    EXPECT_EQ(row(plain, plain->Height() / 2).find('R'), std::string::npos);
}

// A counting display sets its text again and again: each figure must look exactly as if the
// label had been made with it, however long the figures before it were.
TEST_F(LabelTest, ACounterShowsEachFigureAsAFreshLabelWould) {
    auto picture = [&](Stage& on, testing::SoftwareCanvas& target) {
        target.GetPainter().PaintTree(on.Root());
        std::vector<std::uint32_t> pixels(200 * 100);
        SDL_RenderReadPixels(target.Renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                             200 * 4);
        return pixels;
    };
    // Both labels go through the same setup, so they can differ only in what the counter showed
    // before.
    auto configure = [&](Label& label) {
        label.font = resources->GetFont("Fonts/Digital-7MonoA");
        label.fallback_font = resources->GetFont("Fonts/Fallback");
        label.is_best_fit = true;
        label.best_fit_max = 40;
        label.anchor = TextAnchor::MiddleRight;
        label.outline = LabelOutline{{0.6f, 0, 0, 1}, 1};
        label.color = {1, 0, 0, 1};
    };
    Label& counter = AddLabel("Fonts/Digital-7MonoA", "", 40, {180, 60});
    configure(counter);
    // The order matters: a long figure comes before "8", so a size or picture left over from it
    // would show, and "7" follows an empty text.
    for (const char* figure : {"1,000,000", "1,000,450", "8", "12,345", "", "7"}) {
        counter.text = figure;
        const std::vector<std::uint32_t> counted = picture(stage, *canvas);

        // A new stage and canvas for each figure keep earlier paints out of the reference picture.
        Stage fresh_stage;
        fresh_stage.resources = resources.get();
        testing::SoftwareCanvas fresh_canvas(200, 100);
        Element& element = fresh_stage.Root().AddChild({.size = {180, 60}});
        Label& fresh = element.AddComponent<Label>();
        configure(fresh);
        fresh.font_size = 40;
        fresh.text = figure;
        EXPECT_EQ(counted, picture(fresh_stage, fresh_canvas)) << figure;
    }
    EXPECT_EQ(counter.RenderCount(), 5);  // the empty text draws nothing
}

// The web page's first part gives a stand-in for a font still to come (here the seven-segment
// font for ASAP-Bold): a label set in it is set again in the whole font once that has come, and
// one made afterwards takes the whole font at once.
TEST_F(LabelTest, ALabelInAStandInFontIsSetAgainInTheWholeFontOnceItHasCome) {
    const std::filesystem::path whole = folder.Dir() / "Fonts/ASAP-Bold.ttf";
    std::filesystem::rename(whole, whole.string() + ".later");
    std::filesystem::copy_file(testing::DSEG7, folder.Dir() / "Fonts/ASAP-Bold.early.ttf");
    resources = std::make_unique<Resources>(folder.Dir());
    // Assigning resources destroyed the object SetUp made, so the stage's plain pointer must be
    // set again before anything uses it.
    stage.resources = resources.get();
    Label& label = AddLabel("Fonts/ASAP-Bold", "888", 30, {200, 100});
    ASSERT_TRUE(label.font && label.font->IsStandIn());
    painter->PaintTree(stage.Root());
    const float early_width = label.LayOut().right - label.LayOut().left;
    EXPECT_EQ(label.RenderCount(), 1);

    std::filesystem::rename(whole.string() + ".later", whole);
    // The whole file is back in place before this call. The label itself is not touched: the next
    // paint alone sets it again, taking its count from 1 to 2.
    resources->ForgetMissing();
    painter->PaintTree(stage.Root());
    EXPECT_EQ(label.RenderCount(), 2);
    const Label& later = AddLabel("Fonts/ASAP-Bold", "888", 30, {200, 100});
    EXPECT_FALSE(later.font->IsStandIn());
    const float whole_width = later.LayOut().right - later.LayOut().left;
    EXPECT_NE(early_width, whole_width);
    EXPECT_EQ(label.LayOut().right - label.LayOut().left, whole_width);
}

}  // namespace
}  // namespace kestrune
