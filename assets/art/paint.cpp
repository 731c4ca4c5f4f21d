/*
 * Draws the basic elements of a picture on a cairo context that the caller owns: paths, gradient
 * sources, plates, blurred glows, lettering and scattered sparkles. The path helpers only add to
 * the current path and the gradient helpers only set the source, so a shape appears once the
 * caller fills or strokes; the plate, glow, text and sparkle functions combine those steps and
 * paint by themselves. Lettering borrows its faces from a Fonts object, which must outlive the
 * contexts using them. Coordinates follow cairo, with y growing downwards. Scatter comes from a
 * seeded generator, so equal arguments give equal pictures.
 */
#include "assets/art/paint.hpp"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace kestrune::bake {

// t is not clamped: 0 gives this colour and 1 gives other. Lighter and Darker pass this colour's
// own alpha in other, so they leave opacity alone; Darker(0.35) multiplies r, g and b by 0.65.
Rgba Rgba::Mix(Rgba other, double t) const {
    return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t,
            a + (other.a - a) * t};
}

Rgba Hex(std::string_view text) {
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return {1, 0, 1, 1};
    double parts[4] = {0, 0, 0, 1};
    // Seven characters give three rounds and leave alpha at its default of 1; nine give a fourth
    // round that reads it. The length check above keeps 2 + 2 * k inside the text.
    for (size_t k = 0; k * 2 + 1 < text.size(); ++k) {
        int hi = nibble(text[1 + 2 * k]);
        int lo = nibble(text[2 + 2 * k]);
        if (hi < 0 || lo < 0) return {1, 0, 1, 1};
        parts[k] = (hi * 16 + lo) / 255.0;
    }
    return {parts[0], parts[1], parts[2], parts[3]};
}

// Matching is exact and case-sensitive; any other name, an empty one included, gives gold.
Metal MetalNamed(std::string_view name) {
    if (name == "chrome") return Metal::Chrome;
    if (name == "copper") return Metal::Copper;
    return Metal::Gold;
}

Fonts::Fonts(const std::array<std::string, FACE_COUNT>& files) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("FreeType did not start");
    _library = library;
    for (int k = 0; k < FACE_COUNT; ++k) {
        FT_Face face = nullptr;
        if (FT_New_Face(library, files[static_cast<size_t>(k)].c_str(), 0, &face) != 0)
            throw std::runtime_error("cannot load the font " + files[static_cast<size_t>(k)]);
        // cairo does not take over the FreeType face, so both handles are kept and the destructor
        // releases each on its own.
        _ft_faces[static_cast<size_t>(k)] = face;
        _faces[static_cast<size_t>(k)] = cairo_ft_font_face_create_for_ft_face(face, 0);
    }
}

// Release runs against the order of creation, since cairo's faces refer to FreeType's and those
// belong to the library. The cairo reset is process-wide, so no other cairo objects may be in use
// by then.
Fonts::~Fonts() {
    for (cairo_font_face_t* face : _faces)
        if (face != nullptr) cairo_font_face_destroy(face);
    // cairo may keep the faces alive in its font cache; reset it before FreeType lets go.
    cairo_debug_reset_static_data();
    for (void* face : _ft_faces)
        if (face != nullptr) FT_Done_Face(static_cast<FT_Face>(face));
    if (_library != nullptr) FT_Done_FreeType(static_cast<FT_Library>(_library));
}

void SetColor(cairo_t* cr, Rgba c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // A radius above half the shorter side would make the arcs overlap: for 20 x 10 with radius 8
    // it becomes 5, which gives round ends.
    radius = std::min({radius, w * 0.5, h * 0.5});
    // Without a new sub-path cairo would join the current point to the first arc with a line.
    // Between the arcs that same joining draws the straight sides.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void DiamondPath(cairo_t* cr, double cx, double top, double w, double girdle, double tip) {
    cairo_move_to(cr, cx - w * 0.3, top);
    cairo_line_to(cr, cx + w * 0.3, top);
    cairo_line_to(cr, cx + w * 0.5, girdle);
    cairo_line_to(cr, cx, tip);
    cairo_line_to(cr, cx - w * 0.5, girdle);
    cairo_close_path(cr);
}

void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
    cairo_new_sub_path(cr);
    // With an inner radius, outer and inner corners alternate, so 5 points give 10 corners 36
    // degrees apart. With inner at 0 the result is a plain polygon of `points` corners.
    int corners = inner > 0 ? points * 2 : points;
    for (int k = 0; k < corners; ++k) {
        double radius = (inner > 0 && k % 2 == 1) ? inner : outer;
        double angle = -M_PI / 2 + k * 2 * M_PI / corners;
        double x = cx + radius * std::cos(angle);
        double y = cy + radius * std::sin(angle);
        if (k == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

namespace {
void AddStop(cairo_pattern_t* p, double at, Rgba c) {
    cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, c.a);
}
// Takes over the caller's reference. The context holds its own, so the pattern lives on until the
// source is replaced; add the stops before calling this.
void Use(cairo_t* cr, cairo_pattern_t* p) {
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}
}  // namespace

void VerticalGradient(cairo_t* cr, double y0, double y1, Rgba top, Rgba bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    AddStop(p, 0, top);
    AddStop(p, 1, bottom);
    Use(cr, p);
}

void VerticalGradient3(cairo_t* cr, double y0, double y1, Rgba top, Rgba middle, Rgba bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    AddStop(p, 0, top);
    AddStop(p, 0.5, middle);
    AddStop(p, 1, bottom);
    Use(cr, p);
}

// Past r the last colour simply continues, as cairo pads gradients by default, so r may be smaller
// than the shape being filled.
void RadialGradient(cairo_t* cr, double cx, double cy, double r, Rgba inner, Rgba outer) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    AddStop(p, 0, inner);
    AddStop(p, 1, outer);
    Use(cr, p);
}

// The dark stop near the middle and the lighter one soon after it form the reflected horizon: for
// gold from 0 to 100 the darkening ends at 48 and lifts again by 55. The span is in user
// coordinates, not tied to the path, so callers choose whether a shape shows the whole band.
void MetalGradient(cairo_t* cr, Metal metal, double y0, double y1) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    switch (metal) {
        case Metal::Gold:
            AddStop(p, 0.00, Hex("#fff6c8"));
            AddStop(p, 0.22, Hex("#f7cf5a"));
            AddStop(p, 0.48, Hex("#b97a12"));
            AddStop(p, 0.55, Hex("#e9b23c"));
            AddStop(p, 0.80, Hex("#fff0a8"));
            AddStop(p, 1.00, Hex("#8a5606"));
            break;
        case Metal::Chrome:
            AddStop(p, 0.00, Hex("#ffffff"));
            AddStop(p, 0.25, Hex("#d6dbe3"));
            AddStop(p, 0.48, Hex("#6c7480"));
            AddStop(p, 0.55, Hex("#a9b1bd"));
            AddStop(p, 0.80, Hex("#f2f5f9"));
            AddStop(p, 1.00, Hex("#4a5059"));
            break;
        case Metal::Copper:
            AddStop(p, 0.00, Hex("#ffd9bf"));
            AddStop(p, 0.30, Hex("#d47a45"));
            AddStop(p, 0.50, Hex("#7a3312"));
            AddStop(p, 0.80, Hex("#f0a574"));
            AddStop(p, 1.00, Hex("#5a240a"));
            break;
    }
    Use(cr, p);
}

void RimmedWell(cairo_t* cr, double w, double h, double margin, double radius, double inset,
                double well_radius, Metal metal, Rgba top, Rgba bottom) {
    RoundedRect(cr, margin, margin, w - 2 * margin, h - 2 * margin, radius);
    MetalGradient(cr, metal, 0, h);
    cairo_fill(cr);
    // The well is painted over the metal, so the visible rim is inset - margin wide and inset must
    // be the larger. Margin 1 and inset 4 leave 3.
    RoundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, well_radius);
    VerticalGradient(cr, inset, h - inset, top, bottom);
    cairo_fill(cr);
}

namespace {

// Three box passes approximate a Gaussian; alpha-only surface.
void BlurAlpha(cairo_surface_t* surface, int radius) {
    if (radius < 1) return;
    // Pending drawing must reach memory before the bytes are touched directly, and cairo must be
    // told afterwards that they changed.
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface);
    int h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    // Results wait here for a whole row or column, because the running sum still needs the
    // unblurred pixel that leaves the window.
    std::vector<int> line(static_cast<size_t>(std::max(w, h)));
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            unsigned char* row = data + y * stride;
            int sum = 0;
            for (int x = -radius; x <= radius; ++x)
                sum += row[std::clamp(x, 0, w - 1)];
            for (int x = 0; x < w; ++x) {
                // The sum covers 2 * radius + 1 pixels, with edge pixels repeated past the border.
                // With radius 1, the row 0 0 255 0 0 becomes 0 85 85 85 0. Sliding the window
                // keeps the cost per pixel independent of the radius.
                line[static_cast<size_t>(x)] = sum / (2 * radius + 1);
                sum += row[std::clamp(x + radius + 1, 0, w - 1)] -
                       row[std::clamp(x - radius, 0, w - 1)];
            }
            for (int x = 0; x < w; ++x)
                row[x] = static_cast<unsigned char>(line[static_cast<size_t>(x)]);
        }
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            for (int y = -radius; y <= radius; ++y)
                sum += data[std::clamp(y, 0, h - 1) * stride + x];
            for (int y = 0; y < h; ++y) {
                line[static_cast<size_t>(y)] = sum / (2 * radius + 1);
                sum += data[std::clamp(y + radius + 1, 0, h - 1) * stride + x] -
                       data[std::clamp(y - radius, 0, h - 1) * stride + x];
            }
            for (int y = 0; y < h; ++y)
                data[y * stride + x] = static_cast<unsigned char>(line[static_cast<size_t>(y)]);
        }
    }
    cairo_surface_mark_dirty(surface);
}

}  // namespace

// The target of cr must be an image surface, as its size sets the mask's size. The callback has to
// fill or stroke on the context it is given; Glow does not paint the path for it. The radius
// counts device pixels and ignores any scale on cr.
void Glow(cairo_t* cr, double radius, Rgba color, const std::function<void(cairo_t*)>& shape) {
    cairo_surface_t* target = cairo_get_target(cr);
    int w = cairo_image_surface_get_width(target);
    int h = cairo_image_surface_get_height(target);
    // The padding gives the blur room and keeps shapes near the border from being cut. For radius
    // 10 it is 20, while the box radius is 6 and three passes spread at most 18.
    int pad = static_cast<int>(std::ceil(radius * 2));
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w + 2 * pad, h + 2 * pad);
    cairo_t* m = cairo_create(mask);
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    // Translating first means the caller's matrix applies to the shape and the padding is added
    // afterwards, unscaled.
    cairo_translate(m, pad, pad);
    cairo_transform(m, &matrix);
    cairo_set_source_rgba(m, 0, 0, 0, 1);
    shape(m);
    cairo_destroy(m);
    BlurAlpha(mask, std::max(1, static_cast<int>(std::lround(radius / 1.7))));
    cairo_save(cr);
    // The mask is already in device pixels, so the caller's matrix must not apply twice; the
    // offset of -pad undoes the padding.
    cairo_identity_matrix(cr);
    SetColor(cr, color);
    cairo_mask_surface(cr, mask, -pad, -pad);
    cairo_restore(cr);
    cairo_surface_destroy(mask);
}

namespace {

struct Laid {
    double scale = 1;
    double width = 0;
    cairo_text_extents_t extents{};
};

// Leaves the face and the final size set on cr, which Draw relies on when it measures capitals. A
// text 200 wide with max_width 150 gets scale 0.75, so size 24 becomes 18; it is then measured
// again, as hinted widths need not scale evenly.
Laid Layout(cairo_t* cr, const Fonts& fonts, std::string_view text, const TextStyle& style) {
    std::string copy(text);
    cairo_set_font_face(cr, fonts.Get(style.face));
    cairo_set_font_size(cr, style.size);
    Laid laid;
    cairo_text_extents(cr, copy.c_str(), &laid.extents);
    laid.width = laid.extents.x_advance;
    if (style.max_width > 0 && laid.width > style.max_width) {
        laid.scale = style.max_width / laid.width;
        cairo_set_font_size(cr, style.size * laid.scale);
        cairo_text_extents(cr, copy.c_str(), &laid.extents);
        laid.width = laid.extents.x_advance;
    }
    return laid;
}

double Draw(cairo_t* cr, const Fonts& fonts, std::string_view text, double x, double cy,
            const TextStyle& style, double align) {
    cairo_save(cr);
    Laid laid = Layout(cr, fonts, text, style);
    std::string copy(text);
    // align is the share of the width left of x: for x 100 and width 40 the line starts at 100, 80
    // or 60 for 0, 0.5 and 1.
    double left = x - laid.width * align;
    // Centre on the ink of capitals so lines sit right in plates.
    cairo_text_extents_t caps;
    cairo_text_extents(cr, "H", &caps);
    double baseline = cy + caps.height * 0.5;
    // Sets the font each time because Glow passes in a fresh context that does not carry the
    // settings of cr.
    auto path = [&](cairo_t* c) {
        cairo_set_font_face(c, fonts.Get(style.face));
        cairo_set_font_size(c, style.size * laid.scale);
        cairo_move_to(c, left, baseline);
        cairo_text_path(c, copy.c_str());
    };
    if (style.glow > 0)
        Glow(cr, style.glow, style.glow_color, [&](cairo_t* c) {
            path(c);
            cairo_fill(c);
        });
    if (style.shadow > 0) {
        cairo_save(cr);
        cairo_translate(cr, style.shadow * 0.5, style.shadow);
        cairo_new_path(cr);
        path(cr);
        if (style.outline > 0) {
            cairo_set_line_width(cr, style.outline * 2);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            SetColor(cr, {0, 0, 0, 0.55});
            cairo_stroke_preserve(cr);
        }
        SetColor(cr, {0, 0, 0, 0.55});
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // cairo_save does not cover the path, so leftovers must be cleared by hand. A path the caller
    // had begun is therefore lost.
    cairo_new_path(cr);
    path(cr);
    if (style.outline > 0) {
        // The stroke is centred on the glyph edge and the fill then hides its inner half, so
        // doubling the width leaves `outline` visible outside.
        cairo_set_line_width(cr, style.outline * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        SetColor(cr, style.outline_color);
        cairo_stroke_preserve(cr);
    }
    if (style.metal_fill) {
        double size = style.size * laid.scale;
        MetalGradient(cr, style.metal, baseline - caps.height * 1.05, baseline + size * 0.05);
    } else {
        SetColor(cr, style.fill);
    }
    cairo_fill(cr);
    cairo_restore(cr);
    return laid.width;
}

}  // namespace

double Text(cairo_t* cr, const Fonts& fonts, std::string_view text, double cx, double cy,
            const TextStyle& style) {
    return Draw(cr, fonts, text, cx, cy, style, 0.5);
}
double TextLeft(cairo_t* cr, const Fonts& fonts, std::string_view text, double x, double cy,
                const TextStyle& style) {
    return Draw(cr, fonts, text, x, cy, style, 0.0);
}
double TextRight(cairo_t* cr, const Fonts& fonts, std::string_view text, double x, double cy,
                 const TextStyle& style) {
    return Draw(cr, fonts, text, x, cy, style, 1.0);
}

void GlossyPlate(cairo_t* cr, double x, double y, double w, double h, double radius, Rgba base,
                 double rim, Rgba rim_color) {
    cairo_save(cr);
    RoundedRect(cr, x, y, w, h, radius);
    SetColor(cr, rim_color);
    cairo_fill(cr);
    // Taking the rim off the radius as well keeps both corner curves concentric, so the rim stays
    // even round the corners.
    RoundedRect(cr, x + rim, y + rim, w - 2 * rim, h - 2 * rim, std::max(0.0, radius - rim));
    VerticalGradient3(cr, y, y + h, base.Lighter(0.35), base, base.Darker(0.35));
    cairo_fill(cr);
    // Highlight across the upper half.
    RoundedRect(cr, x + rim + 3, y + rim + 2, w - 2 * rim - 6, (h - 2 * rim) * 0.46,
                std::max(0.0, radius - rim - 2));
    VerticalGradient(cr, y + rim, y + rim + (h - 2 * rim) * 0.5, {1, 1, 1, 0.55}, {1, 1, 1, 0.05});
    cairo_fill(cr);
    cairo_restore(cr);
}

// A xorshift step on the whole state, then its low 24 bits divided by 2^24, so 1 is not reached. A
// state of 0 would stay 0 for good; the + 1 in the constructor keeps seed 0 away from it.
double Dice::Next() {
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return (_state & 0xffffff) / static_cast<double>(0x1000000);
}

void Sparkles(cairo_t* cr, double w, double h, int count, unsigned seed, Rgba color,
              double max_size) {
    Dice dice(seed);
    cairo_save(cr);
    for (int k = 0; k < count; ++k) {
        // Each sparkle draws four numbers in a fixed order: x, y, size, opacity. Adding or moving
        // a draw changes the whole scatter for every seed.
        double x = dice.Range(0, w);
        double y = dice.Range(0, h);
        double s = dice.Range(max_size * 0.3, max_size);
        SetColor(cr, color.WithAlpha(color.a * dice.Range(0.4, 1.0)));
        Star(cr, x, y, s, s * 0.18, 4);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

}  // namespace kestrune::bake
