#include "platform/text/text_layout.hpp"

#include <algorithm>
#include <cmath>

namespace kestrune {
namespace {

// A run of one style inside a line, before it is placed: a view into its span's text.
struct Fragment {
    std::u32string_view text;
    int pixel_size;
    TextColor color;
    float width;
};

// A word (or a run of spaces), or a line: a stretch of fragments in a flat list.
struct Stretch {
    std::size_t first = 0;
    std::size_t count = 0;
    float width = 0;
    bool is_space = false;
    bool is_newline = false;
};

// What one layout needs on the way; kept per thread and cleared, so laying out a counter's new
// figure allocates nothing once the buffers have grown.
struct Scratch {
    std::vector<Fragment> word_fragments;
    std::vector<Stretch> words;
    std::vector<Fragment> line_fragments;
    std::vector<Stretch> lines;
    std::vector<float> heights;
    std::vector<float> ascents;
    TextLayout candidate;
    TextLayout best;
};
thread_local Scratch scratch;

int PixelSize(int design_size, float scale) {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(design_size) * scale)));
}

void SplitWords(const std::vector<RichSpan>& spans, int font_size, int base_size,
                const TextSettings& settings, const TextMeasurer& measurer) {
    std::vector<Stretch>& words = scratch.words;
    std::vector<Fragment>& fragments = scratch.word_fragments;
    words.clear();
    fragments.clear();
    auto fragment_of = [&](std::u32string_view piece, const RichSpan& span) {
        // A tagged size keeps its ratio to the label's own size, so best fit shrinks it too.
        const int design =
            span.size > 0 ? std::max(1, span.size * font_size / std::max(1, base_size)) : font_size;
        const int pixel_size = PixelSize(design, settings.scale);
        Fragment fragment{piece, pixel_size, span.color.value_or(settings.color), 0};
        if (!fragment.text.empty()) fragment.width = measurer.Width(fragment.text, pixel_size);
        return fragment;
    };
    auto add = [&](std::u32string_view piece, const RichSpan& span, bool is_space) {
        const Fragment fragment = fragment_of(piece, span);
        if (words.empty() || words.back().is_newline || words.back().is_space != is_space) {
            words.push_back({.first = fragments.size(), .is_space = is_space});
        }
        words.back().width += fragment.width;
        ++words.back().count;
        fragments.push_back(fragment);
    };
    for (const RichSpan& span : spans) {
        size_t start = 0;
        const std::u32string_view text = span.text;
        while (start < text.size()) {
            const char32_t c = text[start];
            if (c == U'\r') {  // "\r\n" ends a line once
                ++start;
                continue;
            }
            if (c == U'\n') {
                // A newline still carries its style, so an empty line has its height.
                words.push_back({.first = fragments.size(), .count = 1, .is_newline = true});
                fragments.push_back(fragment_of(U"", span));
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
}

void BreakLines(float box_width) {
    const std::vector<Fragment>& fragments = scratch.word_fragments;
    std::vector<Stretch>& lines = scratch.lines;
    std::vector<Fragment>& placed = scratch.line_fragments;
    lines.clear();
    placed.clear();
    lines.push_back({});
    auto append = [&](const Stretch& word) {
        for (std::size_t i = word.first; i < word.first + word.count; ++i)
            placed.push_back(fragments[i]);
        lines.back().count += word.count;
    };
    // Spaces wait for the next word: at the end of a line they take no room.
    std::size_t pending_first = 0;
    std::size_t pending_count = 0;  // words
    for (std::size_t w = 0; w < scratch.words.size(); ++w) {
        const Stretch& word = scratch.words[w];
        if (word.is_newline) {
            // The newline's empty fragment gives the new line its style.
            lines.push_back({.first = placed.size()});
            append(word);
            pending_count = 0;
            continue;
        }
        if (word.is_space) {
            if (pending_count == 0) pending_first = w;
            ++pending_count;
            continue;
        }
        float spaces = 0;
        for (std::size_t p = pending_first; p < pending_first + pending_count; ++p)
            spaces += scratch.words[p].width;
        Stretch* line = &lines.back();
        const bool has_text = line->count > 0 && line->width > 0;
        if (box_width > 0 && has_text && line->width + spaces + word.width > box_width) {
            lines.push_back({.first = placed.size()});
            line = &lines.back();
            pending_count = 0;
            spaces = 0;
        }
        for (std::size_t p = pending_first; p < pending_first + pending_count; ++p)
            append(scratch.words[p]);
        pending_count = 0;
        append(word);
        lines.back().width += spaces + word.width;
    }
}

void LayOutAtSize(const std::vector<RichSpan>& spans, int font_size, const TextSettings& settings,
                  const TextMeasurer& measurer, TextLayout& layout) {
    const float box_width = settings.box_width * settings.scale;
    const float box_height = settings.box_height * settings.scale;
    SplitWords(spans, font_size, settings.font_size, settings, measurer);
    BreakLines(box_width);
    const std::vector<Stretch>& lines = scratch.lines;
    const std::vector<Fragment>& placed = scratch.line_fragments;

    layout.fits = true;
    layout.font_size = font_size;
    const int base_pixels = PixelSize(font_size, settings.scale);
    std::vector<float>& heights = scratch.heights;
    std::vector<float>& ascents = scratch.ascents;
    heights.clear();
    ascents.clear();
    float total_height = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        float height = 0;
        float ascent = 0;
        for (std::size_t f = lines[i].first; f < lines[i].first + lines[i].count; ++f) {
            height = std::max(height, measurer.LineHeight(placed[f].pixel_size));
            ascent = std::max(ascent, measurer.Ascent(placed[f].pixel_size));
        }
        if (lines[i].count == 0) {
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
    // The pieces are written over the ones already there, keeping their strings' room.
    std::size_t pieces = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        float x = (reference_width - lines[i].width) * alignment.horizontal;
        layout.left = std::min(layout.left, x);
        layout.right = std::max(layout.right, x + lines[i].width);
        const float baseline = top + ascents[i];
        for (std::size_t f = lines[i].first; f < lines[i].first + lines[i].count; ++f) {
            const Fragment& fragment = placed[f];
            if (!fragment.text.empty()) {
                if (pieces == layout.pieces.size()) layout.pieces.emplace_back();
                PlacedText& piece = layout.pieces[pieces++];
                piece.text.assign(fragment.text);
                piece.pixel_size = fragment.pixel_size;
                piece.color = fragment.color;
                piece.x = x;
                piece.baseline = baseline;
            }
            x += fragment.width;
        }
        top += heights[i] * settings.line_spacing;
    }
    layout.pieces.resize(pieces);
    if (layout.right < layout.left) layout.right = layout.left;
}

}  // namespace

TextAlignment AlignmentOf(TextAnchor anchor) {
    int place = static_cast<int>(anchor);
    if (place > static_cast<int>(TextAnchor::LowerRight))
        place = static_cast<int>(TextAnchor::MiddleCenter);
    return {static_cast<float>(place % 3) * 0.5f, static_cast<float>(place / 3) * 0.5f};
}

TextLayout LayOutText(const std::vector<RichSpan>& spans, const TextSettings& settings,
                      const TextMeasurer& measurer) {
    TextLayout layout;
    LayOutTextInto(spans, settings, measurer, layout);
    return layout;
}

void LayOutTextInto(const std::vector<RichSpan>& spans, const TextSettings& given,
                    const TextMeasurer& measurer, TextLayout& layout) {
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
    if (!settings.is_best_fit) {
        LayOutAtSize(spans, settings.font_size, settings, measurer, layout);
        return;
    }
    int low = std::max(1, std::min(settings.best_fit_min, settings.best_fit_max));
    int high = std::max(low, settings.best_fit_max);
    // Text grows with its size, so the largest size that fits is found by halving.
    TextLayout& best = scratch.best;
    TextLayout& candidate = scratch.candidate;
    LayOutAtSize(spans, low, settings, measurer, best);
    if (best.fits) {
        while (low < high) {
            const int middle = low + (high - low + 1) / 2;
            LayOutAtSize(spans, middle, settings, measurer, candidate);
            if (candidate.fits) {
                std::swap(best, candidate);
                low = middle;
            } else {
                high = middle - 1;
            }
        }
    }
    layout = best;  // over the caller's pieces, keeping their room
}

}  // namespace kestrune
