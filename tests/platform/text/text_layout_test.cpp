/*
 * Checks how rich text is broken into lines, sized and placed in a box, and how characters are
 * shared between two fonts. The layout tests parse a marked-up string and lay it out with a
 * measurer whose widths are simple products, so every expected position can be worked out by hand.
 * The font test needs no layout: it splits strings using two functions that say which characters
 * each font has.
 */
#include "platform/text/text_layout.hpp"

#include <cmath>

#include <gtest/gtest.h>

#include "platform/text/font_runs.hpp"
#include "platform/text/rich_text.hpp"
#include "platform/text/utf8.hpp"

namespace kestrune {
namespace {

// Every character is half its size wide; a line is its size high.
class EvenMeasurer final : public TextMeasurer {
  public:
    // Five characters at size 10 are 5 × 10 × 0.5 = 25 wide. Spaces count like any other
    // character.
    float Width(std::u32string_view text, int size) const override {
        return static_cast<float>(text.size()) * static_cast<float>(size) * 0.5f;
    }
    float LineHeight(int size) const override { return static_cast<float>(size); }
    // The distance from the top of a line to its baseline: 16 at size 20.
    float Ascent(int size) const override { return static_cast<float>(size) * 0.8f; }
};

TextLayout Lay(const char* text, TextSettings settings) {
    return LayOutText(ParseRichText(text), settings, EvenMeasurer());
}

// Pieces of one line share exactly the same baseline, so a changed value starts a new line. The
// first value, -1, differs from the baselines laid out here. An empty line has no piece and so
// does not appear in the result.
std::vector<std::string> LineTexts(const TextLayout& layout) {
    std::vector<std::string> lines;
    float baseline = -1;
    for (const PlacedText& piece : layout.pieces) {
        if (piece.baseline != baseline) lines.emplace_back();
        baseline = piece.baseline;
        lines.back() += EncodeUtf8(piece.text);
    }
    return lines;
}

TEST(TextLayout, TheNineAlignmentsPlaceTheTextInTheBox) {
    // "ABCD" at size 20 is 40 x 20 in a 100 x 60 box.
    using enum TextAnchor;
    struct Case {
        TextAnchor anchor;
        float x;
        float top;
    };
    // The spare room is 100 - 40 = 60 across and 60 - 20 = 40 down, of which centred text takes
    // half: 30 and 20. A value outside the enum must fall back to the middle centre.
    const Case cases[] = {{UpperLeft, 0, 0},      {UpperCenter, 30, 0},
                          {UpperRight, 60, 0},    {MiddleLeft, 0, 20},
                          {MiddleCenter, 30, 20}, {MiddleRight, 60, 20},
                          {LowerLeft, 0, 40},     {LowerCenter, 30, 40},
                          {LowerRight, 60, 40},   {static_cast<TextAnchor>(42), 30, 20}};
    for (const Case& c : cases) {
        const TextLayout layout =
            Lay("ABCD", {.font_size = 20, .box_width = 100, .box_height = 60, .anchor = c.anchor});
        const int place = static_cast<int>(c.anchor);
        ASSERT_EQ(layout.pieces.size(), 1u);
        EXPECT_FLOAT_EQ(layout.pieces[0].x, c.x) << place;
        // The baseline lies 0.8 × 20 = 16 below the top of the line.
        EXPECT_FLOAT_EQ(layout.pieces[0].baseline, c.top + 16) << place;
        EXPECT_FLOAT_EQ(layout.top, c.top) << place;
    }
}

TEST(TextLayout, WrapsBetweenWordsAndAtNewlines) {
    // Size 10: five characters per 25 units.
    const TextSettings box{
        .font_size = 10, .box_width = 25, .box_height = 100, .anchor = TextAnchor::UpperLeft};
    // "ab cd" is exactly 25 wide and still fits, so the limit is inclusive. With " ef" the line
    // would be 40 wide.
    EXPECT_EQ(LineTexts(Lay("ab cd ef", box)), (std::vector<std::string>{"ab cd", "ef"}));
    EXPECT_EQ(LineTexts(Lay("abcdefgh ij", box)), (std::vector<std::string>{"abcdefgh", "ij"}));
    EXPECT_EQ(LineTexts(Lay("ab\ncd", box)), (std::vector<std::string>{"ab", "cd"}));
    EXPECT_EQ(LineTexts(Lay("ab\n\ncd", box)), (std::vector<std::string>{"ab", "cd"}));
    // Three lines of 10. The texts alone could not show this, since the empty line leaves no
    // piece.
    EXPECT_FLOAT_EQ(Lay("ab\n\ncd", box).bottom, 30);  // the empty line keeps its height
    // A word wider than the box stays whole on its line, and the text no longer fits.
    EXPECT_FALSE(Lay("abcdefgh ij", box).fits);
    // No width: no wrapping.
    EXPECT_EQ(LineTexts(Lay("ab cd ef gh", {.font_size = 10})),
              (std::vector<std::string>{"ab cd ef gh"}));
}

TEST(TextLayout, RightAlignedLinesIgnoreTheSpaceWhereTheyBroke) {
    const TextLayout layout = Lay(
        "ab cd",
        {.font_size = 10, .box_width = 15, .box_height = 100, .anchor = TextAnchor::UpperRight});
    ASSERT_EQ(layout.pieces.size(), 2u);
    // "ab" is 10 wide in a box of 15, which puts it at 5. If the space at the break counted, the
    // line would be 15 wide and start at 0.
    EXPECT_FLOAT_EQ(layout.pieces[0].x, 5);
    EXPECT_FLOAT_EQ(layout.pieces[1].x, 5);
}

TEST(TextLayout, LineSpacingSetsThePitchBetweenLines) {
    const TextLayout layout = Lay(
        "a\nb\nc",
        {.font_size = 10, .box_width = 100, .anchor = TextAnchor::UpperLeft, .line_spacing = 1.5f});
    ASSERT_EQ(layout.pieces.size(), 3u);
    // The pitch is the line height times the spacing: 10 × 1.5 = 15.
    EXPECT_FLOAT_EQ(layout.pieces[1].baseline - layout.pieces[0].baseline, 15);
    EXPECT_FLOAT_EQ(layout.pieces[2].baseline - layout.pieces[1].baseline, 15);
    EXPECT_FLOAT_EQ(layout.bottom, 40);  // two pitches and the last line's own height
}

TEST(TextLayout, TaggedSizesAndColoursCarryThrough) {
    const TextLayout layout =
        Lay("x<size=40><color=#ff0000ff>BIG</color></size>",
            {.font_size = 20, .box_width = 200, .anchor = TextAnchor::UpperLeft});
    // The tags split the line into two pieces, each with its own size and colour. Text outside the
    // tags keeps the default colour.
    ASSERT_EQ(layout.pieces.size(), 2u);
    EXPECT_EQ(layout.pieces[1].pixel_size, 40);
    EXPECT_EQ(layout.pieces[1].color, (TextColor{255, 0, 0, 255}));
    EXPECT_EQ(layout.pieces[0].color, TextColor{});
    // The first piece is one character at size 20, so it is 10 wide and the second starts where it
    // ends.
    EXPECT_FLOAT_EQ(layout.pieces[1].x, 10);
    // One baseline for the line, set by its tallest piece.
    EXPECT_FLOAT_EQ(layout.pieces[0].baseline, 32);
    // The tallest piece sets the baseline at 0.8 × 40 = 32. By its own size, the small letter
    // would sit at 16.
    EXPECT_FLOAT_EQ(layout.pieces[1].baseline, 32);
}

TEST(TextLayout, BestFitPicksTheLargestSizeThatFits) {
    struct Case {
        const char* text;
        float width;
        float height;
        int chosen;
    };
    // At 39 the ten characters are 195 wide and fit in 199, where 40 would need 200. The wrapped
    // case stops at 30 because two lines of 31 are 62 high in a box of 60. Twenty characters are
    // 100 wide even at the minimum, so the minimum is used although they do not fit.
    const Case cases[] = {
        {"ABCD", 400, 100, 50},        // fits at the maximum
        {"ABCDEFGHIJ", 200, 100, 40},  // 10 characters at 40 = 200 wide
        {"ABCDEFGHIJ", 199, 100, 39},
        {"ABCD EFGH", 100, 60, 30},            // wrapped in two lines of 2 s wide, 2 s high
        {"ABCDEFGHIJKLMNOPQRST", 50, 10, 10},  // never fits: the minimum
        {"abc", 100, 12, 12},                  // the height limits
    };
    for (const Case& c : cases) {
        const TextLayout layout = Lay(c.text, {.font_size = 50,
                                               .box_width = c.width,
                                               .box_height = c.height,
                                               .is_best_fit = true,
                                               .best_fit_min = 10,
                                               .best_fit_max = 50});
        EXPECT_EQ(layout.font_size, c.chosen) << c.text << " in " << c.width << "x" << c.height;
    }
}

TEST(TextLayout, BestFitShrinksTaggedSizesInProportion) {
    const TextLayout layout = Lay("a<size=60>b</size>", {.font_size = 30,
                                                         .box_width = 30,
                                                         .box_height = 100,
                                                         .is_best_fit = true,
                                                         .best_fit_min = 5,
                                                         .best_fit_max = 30});
    // At size s the text is s / 2 + s wide: 1.5 s ≤ 30 gives s = 20, the tag 40.
    EXPECT_EQ(layout.font_size, 20);
    ASSERT_EQ(layout.pieces.size(), 2u);
    // The tag keeps its ratio to the base size: 60 / 30 × 20 = 40. Left at 60, it would be 30 wide
    // by itself and fill the box.
    EXPECT_EQ(layout.pieces[1].pixel_size, 40);
}

TEST(TextLayout, PixelScaleSizesTheTextForTheScreen) {
    const TextLayout layout = Lay("AB", {.font_size = 20,
                                         .box_width = 50,
                                         .box_height = 20,
                                         .anchor = TextAnchor::UpperLeft,
                                         .scale = 2});
    ASSERT_EQ(layout.pieces.size(), 1u);
    // The sizes come out in screen pixels: 20 × 2 = 40, which makes the two characters 40 wide.
    EXPECT_EQ(layout.pieces[0].pixel_size, 40);
    EXPECT_FLOAT_EQ(layout.right, 40);
    // The box must be scaled as well: the line is 40 pixels high, and the box height of 20 becomes
    // 40.
    EXPECT_TRUE(layout.fits);
}

TEST(TextLayout, WindowsLineEndsBreakOnce) {
    // The carriage return must not stay in the text either, or the first line would not equal
    // "ab".
    EXPECT_EQ(LineTexts(Lay("ab\r\ncd", {.font_size = 10})),
              (std::vector<std::string>{"ab", "cd"}));
}

TEST(TextLayout, FiguresThatAreNotFiniteGiveAFiniteLayout) {
    // Sizes far too large or below one, a spacing that is negative or not a number, and a scale of
    // zero must all be brought into range before they enter the arithmetic.
    const TextSettings hostile[] = {
        {.font_size = 10, .box_width = NAN, .box_height = INFINITY},
        {.font_size = 10, .line_spacing = NAN},
        {.font_size = 10, .line_spacing = -3},
        {.font_size = 1 << 30, .box_width = 100},
        {.font_size = -5,
         .box_width = 100,
         .box_height = 10,
         .is_best_fit = true,
         .best_fit_min = -7,
         .best_fit_max = 1 << 30},
        {.font_size = 10, .scale = 0},
        {.font_size = 10, .scale = NAN},
    };
    for (const TextSettings& settings : hostile) {
        const TextLayout layout = Lay("a b\nc", settings);
        for (float edge : {layout.left, layout.top, layout.right, layout.bottom}) {
            // False for NaN as well as for both infinities, so one check covers every way an edge
            // can go wrong.
            EXPECT_TRUE(std::isfinite(edge));
        }
        EXPECT_GE(layout.font_size, 1);
        EXPECT_LE(layout.font_size, MAX_FONT_SIZE);
    }
}

TEST(FontRuns, CharactersTheMainFontLacksGoToTheFallback) {
    // The main font stands for one with ASCII only, and the fallback has just the star and the
    // dash.
    auto main_has = [](char32_t c) { return c < 0x80; };
    auto fallback_has = [](char32_t c) { return c == U'★' || c == U'—'; };
    struct Case {
        const char32_t* text;
        std::vector<FontRun> runs;
    };
    // The flag is true for a run drawn with the fallback font. The space after the first star
    // stays in that run although only the main font lists it, so a space does not force a change
    // of font.
    const Case cases[] = {
        {U"VIP", {{U"VIP", false}}},
        {U"★ VIP ★", {{U"★ ", true}, {U"VIP ", false}, {U"★", true}}},
        {U"a—b", {{U"a", false}, {U"—", true}, {U"b", false}}},
        {U"a✚b", {{U"a✚b", false}}},  // neither has it: the main font draws its box
        {U"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitByFont(c.text, main_has, fallback_has), c.runs) << EncodeUtf8(c.text);
    }
    // With no fallback given, nothing is split off: the star stays with the main font in a single
    // run.
    EXPECT_EQ(SplitByFont(U"a★", main_has, nullptr), (std::vector<FontRun>{{U"a★", false}}));
}

}  // namespace
}  // namespace kestrune
