#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/text/rich_text.hpp"
#include "platform/text/text_anchor.hpp"

namespace kestrune {

// How text is measured; the real one reads the fonts, tests use simple figures.
// Sizes are pixel sizes; results are in pixels.
class TextMeasurer {
  public:
    virtual ~TextMeasurer() = default;
    virtual float Width(std::u32string_view text, int pixel_size) const = 0;
    virtual float LineHeight(int pixel_size) const = 0;
    virtual float Ascent(int pixel_size) const = 0;
};

// Where text sits in its box, as shares of the free room.
struct TextAlignment {
    float horizontal;  // 0 left, 0.5 centre, 1 right: share of the free width put before a line
    float vertical;    // 0 top, 0.5 middle, 1 bottom: share of the free height put above the text
};
TextAlignment AlignmentOf(TextAnchor anchor);

// Largest design font size; larger ones are taken as this.
inline constexpr int MAX_FONT_SIZE = 500;

struct TextSettings {
    int font_size = 14;    // design size of untagged text
    float box_width = 0;   // design units; 0 or less: no wrapping on that axis
    float box_height = 0;  // design units; 0 or less: no height limit
    TextAnchor anchor = TextAnchor::MiddleCenter;
    float line_spacing = 1;
    bool is_best_fit = false;
    int best_fit_min = 10;  // design sizes best fit may choose between
    int best_fit_max = 40;
    float scale = 1;  // pixels per design unit
    TextColor color{};
};

// One piece of text placed in the box, in pixels from the box's upper left corner.
struct PlacedText {
    std::u32string text;
    int pixel_size = 0;
    TextColor color{};
    float x = 0;
    float baseline = 0;
};

struct TextLayout {
    std::vector<PlacedText> pieces;
    int font_size = 0;  // design size chosen (by best fit, or the given one)
    bool fits = true;   // every line fits the box's width and the text its height
    float left = 0;     // bounds of the set text, in pixels from the box's corner
    float top = 0;
    float right = 0;
    float bottom = 0;
};

// Breaks the spans into lines (at newlines, and between words where a line would
// be wider than the box), aligns them, and with best fit picks the largest design
// size from best_fit_max down to best_fit_min at which the text fits (the smallest
// when none does). Tagged sizes scale with the chosen size.
TextLayout LayOutText(const std::vector<RichSpan>& spans, const TextSettings& settings,
                      const TextMeasurer& measurer);
// The same into `layout`, reusing its pieces' memory: a label set again and again allocates
// nothing once its buffers have grown.
void LayOutTextInto(const std::vector<RichSpan>& spans, const TextSettings& settings,
                    const TextMeasurer& measurer, TextLayout& layout);

}  // namespace kestrune
