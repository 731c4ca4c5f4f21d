/*
 * Measures text for the layout and draws the finished layout into a picture, using SDL_ttf. Both
 * sides split text into runs by font and take run widths from the same helper, so drawn runs land
 * where the layout expected them. Drawing renders the pieces to coverage surfaces first, then
 * reuses or creates the picture, clears it, and blends the outline and after it the glyphs.
 * PictureOrigin gives the picture's corner in the layout's own coordinates. The text buffer and
 * the working lists are kept per thread.
 */
#include "platform/text/text_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/text/font_runs.hpp"
#include "platform/text/utf8.hpp"

namespace kestrune {
namespace {

// Larger text pictures are cut; a label is never bigger than a few screens.
constexpr int MAX_SIDE = 4096;
constexpr int GLYPH_OVERHANG = 2;

// Each stretch of the text that one font draws: the main font, or the fallback for the
// characters the main one lacks.
template <class Visit>
void ForEachRun(std::u32string_view text, const Font& main, const Font* fallback, Visit&& visit) {
    // Without a fallback the whole text is one run, even where the main font lacks a character.
    if (fallback == nullptr) {
        if (!text.empty()) visit(text, main);
        return;
    }
    ForEachFontRun(
        text, [&](char32_t c) { return main.HasGlyph(c); },
        [&](char32_t c) { return fallback->HasGlyph(c); },
        [&](std::u32string_view run, bool is_fallback) {
            visit(run, is_fallback ? *fallback : main);
        });
}

// The UTF-8 the font library reads, encoded into one buffer per thread that keeps its room.
const char* Utf8(std::u32string_view text) {
    thread_local std::string buffer;
    // The returned pointer holds only until the next call on the same thread, which overwrites the
    // buffer.
    EncodeUtf8Into(text, buffer);
    return buffer.c_str();
}

int RunWidth(TTF_Font* font, std::u32string_view text) {
    int width = 0;
    int height = 0;
    // A missing font or a failed measurement counts as no width.
    if (font == nullptr || TTF_SizeUTF8(font, Utf8(text), &width, &height) != 0) return 0;
    return width;
}

// One rendered run: its glyph coverage and where it goes in the picture.
struct GlyphImage {
    SDL_Surface* coverage;  // ARGB8888, alpha = coverage
    int x;
    int y;
    TextColor color;
};

std::uint8_t CoverageAt(const SDL_Surface* surface, int x, int y) {
    // The pitch is in bytes and may exceed the width times four, so the row is found before the
    // cast to pixels.
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
    const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[x];
    return static_cast<std::uint8_t>(pixel >> 24);
}

// Straight-alpha "over" of one colour with coverage onto an RGBA32 pixel.
void Blend(std::uint8_t* pixel, TextColor color, int coverage) {
    // Coverage and the colour's alpha multiply: 128 and 128 give 16384 / 65025, about 0.25.
    const float source_alpha = static_cast<float>(coverage * color.a) / (255.0f * 255.0f);
    // Leaving here also keeps out_alpha above zero for the division below.
    if (source_alpha <= 0) return;
    const float target_alpha = pixel[3] / 255.0f;
    const float out_alpha = source_alpha + target_alpha * (1 - source_alpha);
    const std::uint8_t source[3] = {color.r, color.g, color.b};
    for (int i = 0; i < 3; ++i) {
        // Colours are weighted by their alphas and divided by the result's, as the pixel is not
        // premultiplied. White at 0.25 over opaque black gives 63.75, stored as 64.
        const float value =
            (source[i] * source_alpha + pixel[i] * target_alpha * (1 - source_alpha)) / out_alpha;
        pixel[i] = static_cast<std::uint8_t>(std::clamp(value + 0.5f, 0.0f, 255.0f));
    }
    pixel[3] = static_cast<std::uint8_t>(std::clamp(out_alpha * 255.0f + 0.5f, 0.0f, 255.0f));
}

}  // namespace

float FontMeasurer::Width(std::u32string_view text, int pixel_size) const {
    int width = 0;
    ForEachRun(text, _main, _fallback, [&](std::u32string_view run, const Font& font) {
        // Each run is measured by the font that draws it, and the whole-pixel widths are added up.
        width += RunWidth(font.AtSize(pixel_size), run);
    });
    return static_cast<float>(width);
}

float FontMeasurer::LineHeight(int pixel_size) const {
    TTF_Font* font = _main.AtSize(pixel_size);
    // Line height and ascent come from the main font alone, so fallback characters do not change a
    // line's height; without a font the pixel size stands in.
    return font ? static_cast<float>(TTF_FontLineSkip(font)) : static_cast<float>(pixel_size);
}

float FontMeasurer::Ascent(int pixel_size) const {
    TTF_Font* font = _main.AtSize(pixel_size);
    return font ? static_cast<float>(TTF_FontAscent(font)) : static_cast<float>(pixel_size);
}

TextPictureOrigin PictureOrigin(const TextLayout& layout, const TextOutline& outline) {
    // With left at 10.4 and an outline distance of 3, the pad is 5 and the origin's x is 10 - 5 =
    // 5. RenderText computes the same pad for the far edges, so the two must change together.
    const int pad = (outline.is_enabled ? std::max(0, outline.distance) : 0) + GLYPH_OVERHANG;
    return {static_cast<int>(std::floor(layout.left)) - pad,
            static_cast<int>(std::floor(layout.top)) - pad};
}

std::shared_ptr<Sprite> RenderText(const TextLayout& layout, const Font& main, const Font* fallback,
                                   const TextOutline& outline, std::shared_ptr<Sprite> reuse) {
    if (layout.pieces.empty()) return nullptr;
    // Checked before the casts below, since converting a float outside int's range is undefined.
    for (float edge : {layout.left, layout.top, layout.right, layout.bottom}) {
        if (!std::isfinite(edge) || std::abs(edge) > 1e6f) return nullptr;
    }
    const int margin = outline.is_enabled ? std::max(0, outline.distance) : 0;
    // Glyphs may reach a little past their advance (italic overhang, low descenders).
    const int pad = margin + GLYPH_OVERHANG;
    const TextPictureOrigin origin = PictureOrigin(layout, outline);
    const int origin_x = origin.x;
    const int origin_y = origin.y;
    // Right at 50.2 with a pad of 5 and an origin of 5 gives 51 + 5 - 5 = 51 pixels.
    int width = std::min(MAX_SIDE, static_cast<int>(std::ceil(layout.right)) + pad - origin_x);
    int height = std::min(MAX_SIDE, static_cast<int>(std::ceil(layout.bottom)) + pad - origin_y);
    if (width <= 0 || height <= 0) return nullptr;

    // Kept per thread with their room: setting a counter's new figure allocates no lists.
    thread_local std::vector<GlyphImage> glyphs;
    thread_local std::vector<std::uint8_t> mask;
    glyphs.clear();
    for (const PlacedText& piece : layout.pieces) {
        float x = piece.x;
        ForEachRun(piece.text, main, fallback, [&](std::u32string_view run, const Font& face) {
            TTF_Font* font = face.AtSize(piece.pixel_size);
            if (font == nullptr) return;
            SDL_Surface* coverage =
                TTF_RenderUTF8_Blended(font, Utf8(run), SDL_Color{255, 255, 255, 255});
            if (coverage != nullptr) {
                // The surface's top lies one ascent above the baseline; subtracting the origin
                // turns box coordinates into picture coordinates.
                glyphs.push_back({coverage, static_cast<int>(std::lround(x)) - origin_x,
                                  static_cast<int>(std::lround(piece.baseline)) -
                                      TTF_FontAscent(font) - origin_y,
                                  piece.color});
            }
            // Advances even when rendering failed, so the following runs keep their measured
            // places.
            x += static_cast<float>(RunWidth(font, run));
        });
    }

    // A previous picture with room enough is drawn over (what it has beyond the text stays
    // clear); a smaller one is made anew.
    const bool is_reused = reuse && reuse->Width() >= width && reuse->Height() >= height;
    SDL_Surface* picture =
        is_reused ? reuse->Surface()
                  : SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (picture == nullptr) {
        // The coverage surfaces belong to this function, so they are released on this way out too.
        for (GlyphImage& glyph : glyphs)
            SDL_FreeSurface(glyph.coverage);
        return nullptr;
    }
    // A reused picture may be larger than asked for; from here on the bounds and the mask follow
    // its real size.
    width = picture->w;
    height = picture->h;
    // Wipes the previous text and gives Blend a transparent start.
    SDL_memset(picture->pixels, 0,
               static_cast<size_t>(picture->pitch) * static_cast<size_t>(height));
    auto pixel_at = [&](int x, int y) {
        return static_cast<std::uint8_t*>(picture->pixels) + y * picture->pitch + x * 4;
    };

    // The loops step by margin, so a margin of zero would never end them. With 3 the offsets are
    // -3, 0 and 3, and the centre is skipped.
    if (outline.is_enabled && margin > 0) {
        // The outline is the text's shape moved in eight directions; the strongest
        // coverage wins, so overlapping copies do not darken it.
        mask.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        for (const GlyphImage& glyph : glyphs) {
            for (int dy = -margin; dy <= margin; dy += margin) {
                for (int dx = -margin; dx <= margin; dx += margin) {
                    if (dx == 0 && dy == 0) continue;
                    for (int y = 0; y < glyph.coverage->h; ++y) {
                        const int ty = glyph.y + y + dy;
                        if (ty < 0 || ty >= height) continue;
                        for (int x = 0; x < glyph.coverage->w; ++x) {
                            const int tx = glyph.x + x + dx;
                            if (tx < 0 || tx >= width) continue;
                            std::uint8_t& cell = mask[static_cast<size_t>(ty * width + tx)];
                            // Coverage is gathered first and blended once per pixel afterwards,
                            // under the glyphs.
                            cell = std::max(cell, CoverageAt(glyph.coverage, x, y));
                        }
                    }
                }
            }
        }
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                Blend(pixel_at(x, y), outline.color, mask[static_cast<size_t>(y * width + x)]);
            }
        }
    }
    for (const GlyphImage& glyph : glyphs) {
        for (int y = 0; y < glyph.coverage->h; ++y) {
            const int ty = glyph.y + y;
            // Clips to the picture, as text beyond MAX_SIDE has no pixels to land on.
            if (ty < 0 || ty >= height) continue;
            for (int x = 0; x < glyph.coverage->w; ++x) {
                const int tx = glyph.x + x;
                if (tx < 0 || tx >= width) continue;
                Blend(pixel_at(tx, ty), glyph.color, CoverageAt(glyph.coverage, x, y));
            }
        }
        SDL_FreeSurface(glyph.coverage);
    }
    // Drops the pointers to freed surfaces but keeps the list's room.
    glyphs.clear();
    if (is_reused) {
        reuse->MarkChanged();
        return reuse;
    }
    return Sprite::FromSurface(picture);
}

}  // namespace kestrune
