#include "platform/text/text_layout.hpp"

#include <algorithm>
#include <cmath>

namespace kestrune {
namespace {

// A run of one style inside a line, before it is placed.
struct Fragment {
    std::u32string text;
    int pixel_size;
    TextColor color;
    float width;
};

struct Line {
    std::vector<Fragment> fragments;
    float width = 0;
};

// A word (or a run of spaces) made of fragments that may differ in style.
struct Word {
    std::vector<Fragment> fragments{};
    float width = 0;
    bool isSpace = false;
    bool isNewline = false;
};

int PixelSize(int design_size, float scale) {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(design_size) * scale)));
}

std::vector<Word> SplitWords(const std::vector<RichSpan>& spans, int font_size, int base_size,
                             const TextSettings& settings, const TextMeasurer& measurer) {
    std::vector<Word> words;
    auto fragment_of = [&](std::u32string piece, const RichSpan& span) {
        // A tagged size keeps its ratio to the label's own size, so best fit shrinks it too.
        const int design =
            span.size > 0 ? std::max(1, span.size * font_size / std::max(1, base_size)) : font_size;
        const int pixel_size = PixelSize(design, settings.scale);
        Fragment fragment{std::move(piece), pixel_size, span.color.value_or(settings.color), 0};
        if (!fragment.text.empty()) fragment.width = measurer.Width(fragment.text, pixel_size);
        return fragment;
    };
    auto add = [&](std::u32string piece, const RichSpan& span, bool is_space) {
        Fragment fragment = fragment_of(std::move(piece), span);
        if (words.empty() || words.back().isNewline || words.back().isSpace != is_space) {
            words.push_back({.isSpace = is_space});
        }
        words.back().width += fragment.width;
        words.back().fragments.push_back(std::move(fragment));
    };
    for (const RichSpan& span : spans) {
        size_t start = 0;
        const std::u32string& text = span.text;
        while (start < text.size()) {
            const char32_t c = text[start];
            if (c == U'\r') {  // "\r\n" ends a line once
                ++start;
                continue;
            }
            if (c == U'\n') {
                // A newline still carries its style, so an empty line has its height.
                Word newline{.isNewline = true};
                newline.fragments.push_back(fragment_of(U"", span));
                words.push_back(std::move(newline));
                ++start;
                continue;
            }
            const bool is_space = c == U' ' || c == U'\t';
            size_t end = start;
            while (end < text.size() && text[end] != U'\n' && text[end] != U'\r' &&
                   ((text[end] == U' ' || text[end] == U'\t') == is_space))
                ++end;
            add(text.substr(start, end - start), span, is_space);
            start = end;
        }
    }
    return words;
}

std::vector<Line> BreakLines(const std::vector<Word>& words, float box_width) {
    std::vector<Line> lines(1);
    std::vector<const Word*> pending_spaces;
    for (const Word& word : words) {
        if (word.isNewline) {
            lines.emplace_back();
            pending_spaces.clear();
            // The newline's empty fragment gives the new line its style.
            lines.back().fragments = word.fragments;
            continue;
        }
        if (word.isSpace) {
            pending_spaces.push_back(&word);
            continue;
        }
        float spaces = 0;
        for (const Word* space : pending_spaces)
            spaces += space->width;
        Line* line = &lines.back();
        const bool has_text = !line->fragments.empty() && line->width > 0;
        if (box_width > 0 && has_text && line->width + spaces + word.width > box_width) {
            lines.emplace_back();
            line = &lines.back();
            pending_spaces.clear();
            spaces = 0;
        }
        for (const Word* space : pending_spaces) {
            line->fragments.insert(line->fragments.end(), space->fragments.begin(),
                                   space->fragments.end());
        }
        pending_spaces.clear();
        line->fragments.insert(line->fragments.end(), word.fragments.begin(), word.fragments.end());
        line->width += spaces + word.width;
    }
    // Spaces at the end of a line take no room, so right and centred lines line up.
    return lines;
}

TextLayout LayOutAtSize(const std::vector<RichSpan>& spans, int font_size,
                        const TextSettings& settings, const TextMeasurer& measurer) {
    const float box_width = settings.box_width * settings.scale;
    const float box_height = settings.box_height * settings.scale;
    const std::vector<Word> words =
        SplitWords(spans, font_size, settings.font_size, settings, measurer);
    const std::vector<Line> lines = BreakLines(words, box_width);

    TextLayout layout;
    layout.font_size = font_size;
    const int base_pixels = PixelSize(font_size, settings.scale);
    std::vector<float> heights;
    std::vector<float> ascents;
    float total_height = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        float height = 0;
        float ascent = 0;
        for (const Fragment& fragment : lines[i].fragments) {
            height = std::max(height, measurer.LineHeight(fragment.pixel_size));
            ascent = std::max(ascent, measurer.Ascent(fragment.pixel_size));
        }
        if (lines[i].fragments.empty()) {
            height = measurer.LineHeight(base_pixels);
            ascent = measurer.Ascent(base_pixels);
        }
        heights.push_back(height);
        ascents.push_back(ascent);
        // Line spacing sets the pitch between lines; the last line takes its own height.
        total_height += i + 1 < lines.size() ? height * settings.line_spacing : height;
        if (box_width > 0 && lines[i].width > box_width + 0.01f) layout.fits = false;
    }
    if (box_height > 0 && total_height > box_height + 0.01f) layout.fits = false;

    const TextAlignment alignment = AlignmentOf(settings.anchor);
    // Without a box the text is aligned about the element's centre, as with a box of size 0.
    const float free_height = (box_height > 0 ? box_height : 0) - total_height;
    float top = free_height * alignment.vertical;
    const float reference_width = box_width > 0 ? box_width : 0;
    layout.top = top;
    layout.bottom = top + total_height;
    layout.left = reference_width;
    layout.right = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        float x = (reference_width - lines[i].width) * alignment.horizontal;
        layout.left = std::min(layout.left, x);
        layout.right = std::max(layout.right, x + lines[i].width);
        const float baseline = top + ascents[i];
        for (const Fragment& fragment : lines[i].fragments) {
            if (!fragment.text.empty()) {
                layout.pieces.push_back(
                    {fragment.text, fragment.pixel_size, fragment.color, x, baseline});
            }
            x += fragment.width;
        }
        top += heights[i] * settings.line_spacing;
    }
    if (layout.right < layout.left) layout.right = layout.left;
    return layout;
}

}  // namespace

TextAlignment AlignmentOf(TextAnchor anchor) {
    int place = static_cast<int>(anchor);
    if (place > static_cast<int>(TextAnchor::LowerRight))
        place = static_cast<int>(TextAnchor::MiddleCenter);
    return {static_cast<float>(place % 3) * 0.5f, static_cast<float>(place / 3) * 0.5f};
}

TextLayout LayOutText(const std::vector<RichSpan>& spans, const TextSettings& given,
                      const TextMeasurer& measurer) {
    // Figures that are not finite (or absurd) would poison every position: use safe ones.
    TextSettings settings = given;
    auto finite_or = [](float value, float fallback) {
        return std::isfinite(value) ? value : fallback;
    };
    settings.box_width = finite_or(settings.box_width, 0);
    settings.box_height = finite_or(settings.box_height, 0);
    settings.line_spacing = std::clamp(finite_or(settings.line_spacing, 1), 0.0f, 10.0f);
    settings.scale = finite_or(settings.scale, 1);
    if (settings.scale <= 0) settings.scale = 1;
    settings.font_size = std::clamp(settings.font_size, 1, MAX_FONT_SIZE);
    settings.best_fit_min = std::clamp(settings.best_fit_min, 1, MAX_FONT_SIZE);
    settings.best_fit_max = std::clamp(settings.best_fit_max, 1, MAX_FONT_SIZE);
    if (!settings.isBestFit) return LayOutAtSize(spans, settings.font_size, settings, measurer);
    int low = std::max(1, std::min(settings.best_fit_min, settings.best_fit_max));
    int high = std::max(low, settings.best_fit_max);
    // Text grows with its size, so the largest size that fits is found by halving.
    TextLayout best = LayOutAtSize(spans, low, settings, measurer);
    if (!best.fits) return best;
    while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        TextLayout candidate = LayOutAtSize(spans, middle, settings, measurer);
        if (candidate.fits) {
            best = std::move(candidate);
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return best;
}

}  // namespace kestrune
