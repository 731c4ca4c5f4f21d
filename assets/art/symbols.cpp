// Reel symbols: sevens, bars, cherries, wild badges and diamonds, in a theme's colours.
#include <cmath>
#include <iterator>

#include "assets/art/art.hpp"

namespace kestrune::bake {
namespace {

// An empty or unknown name falls through to red instead of raising an error.
Rgba SevenColor(std::string_view name) {
    if (name == "white") return SEVEN_WHITE;
    if (name == "blue") return SEVEN_BLUE;
    return SEVEN_RED;
}

// The seven as a drawn shape: a heavy top bar with a lip, a slanted stem; classic reel lettering
// that stays bold at any size.
void SevenPath(cairo_t* cr, double x, double y, double gw, double gh) {
    // Corners of a unit box in outline order, with y growing downwards; the drop from 0.27 to 0.40
    // at the left is the lip. The lean used below moves the top row right by 0.12 of gw and the
    // bottom row not at all, so the top right corner lands at x + 1.12 * gw.
    const double POINTS[][2] = {{0.00, 0.00}, {1.00, 0.00}, {1.00, 0.21},
                                {0.60, 1.00}, {0.22, 1.00}, {0.63, 0.27},
                                {0.20, 0.27}, {0.20, 0.40}, {0.00, 0.40}};
    cairo_new_path(cr);
    for (size_t k = 0; k < std::size(POINTS); ++k) {
        // A slight forward lean.
        double px = x + (POINTS[k][0] + (1 - POINTS[k][1]) * 0.12) * gw;
        double py = y + POINTS[k][1] * gh;
        if (k == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    cairo_close_path(cr);
}

void DrawSeven(cairo_t* cr, const Fonts&, double w, double h, const std::string& color) {
    Rgba fill = SevenColor(color);
    // A white seven gets a blue rim, the coloured ones a white rim: each reads on any background.
    Rgba rim = color == "white" ? Hex("#1d3f9e") : WHITE;
    double gh = h * 0.74;
    double gw = gh * 0.78;
    double x = (w - gw * 1.1) / 2;
    double y = (h - gh) / 2;
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SevenPath(cr, x, y, gw, gh);
    cairo_set_line_width(cr, h * 0.17);
    SetColor(cr, BLACK.WithAlpha(0.92));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, h * 0.1);
    SetColor(cr, rim);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, h * 0.03);
    SetColor(cr, fill.Darker(0.5));
    cairo_stroke_preserve(cr);
    VerticalGradient3(cr, y, y + gh, fill.Lighter(0.45), fill, fill.Darker(0.4));
    cairo_fill(cr);
    // A glint along the top bar.
    SevenPath(cr, x, y, gw, gh);
    // The fill above used up the path, so it was built again for this clip, which keeps the
    // highlight inside the seven although its rectangle spans the full width. The restore lifts
    // the clip.
    cairo_clip(cr);
    cairo_rectangle(cr, 0, y, w, gh * 0.11);
    SetColor(cr, {1, 1, 1, 0.35});
    cairo_fill(cr);
    cairo_restore(cr);
}

// Plates get thinner as the count rises so that the centred stack fits h: one takes 0.46 h, two
// take 2 * 0.38 + 0.04 = 0.80 h, three take 3 * 0.29 + 2 * 0.04 = 0.95 h. Four would run past h;
// ReadSymbol holds bars to 1 to 3.
void DrawBars(cairo_t* cr, const Fonts& fonts, double w, double h, int count, Rgba color) {
    double plate_h = count == 1 ? h * 0.46 : count == 2 ? h * 0.38 : h * 0.29;
    double gap = h * 0.04;
    double total = count * plate_h + (count - 1) * gap;
    double plate_w = count == 1 ? w * 0.78 : count == 2 ? w * 0.74 : w * 0.70;
    double y = (h - total) * 0.5;
    // True when the channels average above 0.8; white sums to 3. White lettering would be lost on
    // such a plate, so it turns red with a blue outline.
    bool light = color.r + color.g + color.b > 2.4;
    for (int k = 0; k < count; ++k) {
        double x = (w - plate_w) * 0.5;
        cairo_save(cr);
        RoundedRect(cr, x - 2.5, y - 2.5, plate_w + 5, plate_h + 5, plate_h * 0.32);
        SetColor(cr, BLACK);
        cairo_fill(cr);
        RoundedRect(cr, x, y, plate_w, plate_h, plate_h * 0.28);
        VerticalGradient3(cr, y, y + plate_h, color.Lighter(0.5), color, color.Darker(0.4));
        cairo_fill(cr);
        RoundedRect(cr, x + 3, y + 2, plate_w - 6, plate_h * 0.38, plate_h * 0.2);
        SetColor(cr, {1, 1, 1, 0.35});
        cairo_fill(cr);
        TextStyle style;
        style.face = Face::Display;
        style.size = plate_h * 1.02;
        style.max_width = plate_w * 0.8;
        style.fill = light ? Hex("#c8102e") : WHITE;
        style.outline = light ? 1.6 : 2.2;
        style.outline_color = light ? Hex("#0c2a7a") : BLACK;
        Text(cr, fonts, "BAR", w * 0.5, y + plate_h * 0.52, style);
        cairo_restore(cr);
        y += plate_h + gap;
    }
}

// The offsets are all multiples of s, measured from cx, cy. The shape stays within 0.95 s above cy
// and 0.83 s below it, which callers rely on when they choose s for a box.
void CherryShape(cairo_t* cr, double cx, double cy, double s) {
    // Two fruits hanging from a forked stem, with one leaf.
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, s * 0.1);
    SetColor(cr, Hex("#2f5d12"));
    // Both stems end at one fork, where the leaf starts too. Their lower ends lie inside the
    // fruits, which must be painted later to cover them.
    cairo_move_to(cr, cx - s * 0.42, cy + s * 0.2);
    cairo_curve_to(cr, cx - s * 0.35, cy - s * 0.25, cx - s * 0.05, cy - s * 0.55, cx + s * 0.12,
                   cy - s * 0.72);
    cairo_move_to(cr, cx + s * 0.42, cy + s * 0.26);
    cairo_curve_to(cr, cx + s * 0.4, cy - s * 0.2, cx + s * 0.2, cy - s * 0.5, cx + s * 0.12,
                   cy - s * 0.72);
    cairo_stroke(cr);
    // Leaf.
    cairo_move_to(cr, cx + s * 0.12, cy - s * 0.72);
    cairo_curve_to(cr, cx + s * 0.4, cy - s * 0.95, cx + s * 0.78, cy - s * 0.78, cx + s * 0.85,
                   cy - s * 0.62);
    cairo_curve_to(cr, cx + s * 0.55, cy - s * 0.5, cx + s * 0.3, cy - s * 0.55, cx + s * 0.12,
                   cy - s * 0.72);
    VerticalGradient(cr, cy - s * 0.95, cy - s * 0.5, Hex("#8fe04a"), Hex("#2f7a14"));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, s * 0.04);
    SetColor(cr, Hex("#1d4a0a"));
    cairo_stroke(cr);
    for (int k = 0; k < 2; ++k) {
        double fx = cx + (k == 0 ? -s * 0.42 : s * 0.42);
        double fy = cy + (k == 0 ? s * 0.38 : s * 0.44);
        double r = s * 0.34;
        cairo_arc(cr, fx, fy, r + s * 0.05, 0, 2 * M_PI);
        SetColor(cr, Hex("#3a0006"));
        cairo_fill(cr);
        cairo_arc(cr, fx, fy, r, 0, 2 * M_PI);
        // The bright centre sits 0.35 r up and left on both axes, about 0.5 r along the diagonal,
        // so a radius of 1.5 r just reaches the far lower right edge.
        RadialGradient(cr, fx - r * 0.35, fy - r * 0.35, r * 1.5, Hex("#ff6b6b"), Hex("#8a0010"));
        cairo_fill(cr);
        cairo_arc(cr, fx - r * 0.38, fy - r * 0.38, r * 0.22, 0, 2 * M_PI);
        SetColor(cr, {1, 1, 1, 0.75});
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// Each multiplier has its own field colour, so a 5X never passes for a 2X at a glance.
Rgba MultiplierColor(std::string_view label, const Palette& palette) {
    struct Tone {
        const char* label;
        const char* color;
    };
    static const Tone TONES[] = {{"2X", "#1f9e4a"},  {"3X", "#1f5fd0"},  {"4X", "#8a2fd0"},
                                 {"5X", "#d0203a"},  {"10X", "#e0641b"}, {"50X", "#0aa0c8"},
                                 {"100X", "#c81fa8"}};
    for (const Tone& tone : TONES)
        if (label == tone.label) return Hex(tone.color);
    // Labels are compared whole and with case, so "WILD" and "5x" both end here with the theme's
    // sky colour.
    return Hex(palette.sky);
}

// Nests three plates around cx, cy: a black edge, a metal frame and the coloured field, with the
// lettering last. Each plate covers the middle of the one before, so the order matters. With
// small_word set, a little "WILD" shares the field with the label.
void Badge(cairo_t* cr, const Fonts& fonts, double cx, double cy, double bw, double bh,
           std::string_view label, const Palette& palette, bool small_word) {
    Metal metal = MetalNamed(palette.metal);
    cairo_save(cr);
    RoundedRect(cr, cx - bw / 2 - 3, cy - bh / 2 - 3, bw + 6, bh + 6, bh * 0.3);
    SetColor(cr, BLACK);
    cairo_fill(cr);
    RoundedRect(cr, cx - bw / 2, cy - bh / 2, bw, bh, bh * 0.26);
    MetalGradient(cr, metal, cy - bh / 2, cy + bh / 2);
    cairo_fill(cr);
    double inset = bh * 0.11;
    RoundedRect(cr, cx - bw / 2 + inset, cy - bh / 2 + inset, bw - 2 * inset, bh - 2 * inset,
                bh * 0.2);
    Rgba field = MultiplierColor(label, palette);
    VerticalGradient(cr, cy - bh / 2, cy + bh / 2, field.Lighter(0.2),
                     field.Mix(Hex(palette.deep), 0.6));
    cairo_fill(cr);
    TextStyle style;
    style.face = Face::Display;
    // More than three characters counts as a word: "10X" keeps the large size, while "100X" and
    // "WILD" take the smaller one.
    bool word = label.size() > 3;
    style.size = word ? bh * 0.72 : bh * 0.86;
    // Leaves one inset free on either side of the text: at bh = 100 the inset is 11, the field is
    // bw - 22 wide and the limit is bw - 44.
    style.max_width = bw - 4 * inset;
    style.metal_fill = true;
    style.metal = Metal::Gold;  // gold lettering reads on every field colour
    style.outline = 2.2;
    style.outline_color = BLACK;
    if (small_word) {
        // "WILD" over the multiplier, both inside the field.
        style.size = bh * 0.62;
        Text(cr, fonts, label, cx, cy + bh * 0.12, style);
        TextStyle wild;
        wild.face = Face::Heavy;
        wild.size = bh * 0.17;
        wild.fill = Hex(palette.neon).Lighter(0.3);
        Text(cr, fonts, "WILD", cx, cy - bh * 0.25, wild);
    } else {
        Text(cr, fonts, label, cx, cy, style);
    }
    cairo_restore(cr);
}

void Diamond(cairo_t* cr, double cx, double cy, double dw, double dh, Rgba tone) {
    // A cut gem: crown on top, pavilion to the point, facets in lighter and darker tones.
    double top = cy - dh * 0.5;
    // The widest line of the gem, leaving 0.38 dh for the crown above and 0.62 dh for the pavilion
    // below.
    double girdle = cy - dh * 0.12;
    double tip = cy + dh * 0.5;
    cairo_save(cr);
    DiamondPath(cr, cx, top, dw, girdle, tip);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 5);
    SetColor(cr, BLACK.WithAlpha(0.85));
    cairo_stroke_preserve(cr);
    VerticalGradient(cr, top, tip, tone.Lighter(0.6), tone.Darker(0.3));
    cairo_fill(cr);
    struct Facet {
        double x0, y0, x1, y1, x2, y2;
        double light;
    };
    // Triangles given as three corners and a light value. The two that run to the tip leave a
    // strip between them, 0.2 dw wide at the girdle, where the base gradient shows through.
    const Facet facets[] = {
        {cx - dw * 0.3, top, cx - dw * 0.1, girdle, cx - dw * 0.5, girdle, 0.55},
        {cx + dw * 0.3, top, cx + dw * 0.1, girdle, cx + dw * 0.5, girdle, 0.2},
        {cx - dw * 0.1, girdle, cx, tip, cx - dw * 0.5, girdle, 0.35},
        {cx + dw * 0.1, girdle, cx, tip, cx + dw * 0.5, girdle, -0.25},
        {cx - dw * 0.3, top, cx + dw * 0.3, top, cx, girdle, 0.75},
    };
    for (const Facet& f : facets) {
        cairo_move_to(cr, f.x0, f.y0);
        cairo_line_to(cr, f.x1, f.y1);
        cairo_line_to(cr, f.x2, f.y2);
        cairo_close_path(cr);
        // The sign picks the tone: 0.75 gives white at 0.45 opacity, -0.25 gives black at 0.25.
        SetColor(cr, f.light > 0 ? Rgba{1, 1, 1, f.light * 0.6} : Rgba{0, 0, 0, -f.light});
        cairo_fill(cr);
    }
    cairo_set_line_width(cr, 1.2);
    SetColor(cr, {1, 1, 1, 0.6});
    cairo_move_to(cr, cx - dw * 0.5, girdle);
    cairo_line_to(cr, cx + dw * 0.5, girdle);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Picks a wild's look by style. The named styles return early; any other text, including the
// "badge" that ReadSymbol fills in by default, reaches the plain badge at the end.
void DrawWild(cairo_t* cr, const Fonts& fonts, double w, double h, const SymbolArt& symbol,
              const Palette& palette) {
    const std::string& label = symbol.label.empty() ? std::string("WILD") : symbol.label;
    if (symbol.style == "diamond") {
        Diamond(cr, w * 0.5, h * 0.5, h * 1.25, h * 0.92, Hex("#7fdcff"));
        TextStyle style;
        style.face = Face::Display;
        style.size = h * 0.55;
        style.fill = WHITE;
        style.outline = 3;
        style.outline_color = Hex("#0b2a5a");
        style.shadow = 2;
        Text(cr, fonts, label, w * 0.5, h * 0.42, style);
        return;
    }
    if (symbol.style == "star") {
        cairo_save(cr);
        Star(cr, w * 0.5, h * 0.52, h * 0.5, h * 0.24, 5);
        cairo_set_line_width(cr, 5);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        SetColor(cr, BLACK);
        cairo_stroke_preserve(cr);
        VerticalGradient(cr, 0, h, Hex("#4f7dff"), Hex("#0c2a7a"));
        cairo_fill(cr);
        cairo_restore(cr);
        TextStyle style;
        style.face = Face::Display;
        style.size = h * 0.46;
        style.fill = WHITE;
        style.outline = 2.5;
        style.outline_color = Hex("#c8102e");
        style.max_width = w * 0.9;
        style.shadow = 2;
        Text(cr, fonts, label, w * 0.5, h * 0.56, style);
        return;
    }
    if (symbol.style == "cherry") {
        CherryShape(cr, w * 0.34, h * 0.52, h * 0.5);
        Badge(cr, fonts, w * 0.7, h * 0.5, w * 0.52, h * 0.5, label, palette, false);
        return;
    }
    // A short label such as "5X" gets the narrower plate with a small "WILD" above it; "WILD"
    // itself or "100X" fills the wider plate alone.
    bool word = label.size() > 3;
    Badge(cr, fonts, w * 0.5, h * 0.5, word ? w * 0.9 : w * 0.72, h * 0.84, label, palette, !word);
}

}  // namespace

// Draws one symbol into a w by h box at the origin of cr. A blank returns first, so it gets no
// halo even when lit, and a kind without a branch in body draws no shape. A new kind therefore
// needs a branch here and an entry in ReadSymbol's list.
void DrawSymbol(cairo_t* cr, const Fonts& fonts, double w, double h, const SymbolArt& symbol,
                const Palette& palette, bool lit) {
    if (symbol.kind == "blank") return;
    // Captures cr by reference, so the lit path can point cr at another surface and run the same
    // drawing code there.
    auto body = [&]() {
        if (symbol.kind == "seven") {
            DrawSeven(cr, fonts, w, h, symbol.color);
        } else if (symbol.kind == "bar") {
            // A bar's colour is a hex value, while a seven's is a name.
            Rgba color = symbol.color.empty() ? Hex(palette.bar) : Hex(symbol.color);
            DrawBars(cr, fonts, w, h, symbol.count, color);
        } else if (symbol.kind == "cherry") {
            if (symbol.label.empty()) {
                CherryShape(cr, w * 0.5, h * 0.52, h * 0.52);
            } else {
                // A wild cherry: the fruit with its multiplier tag.
                CherryShape(cr, w * 0.36, h * 0.47, h * 0.54);
                // The tag sits low on the right, clear of the leaf.
                Badge(cr, fonts, w * 0.8, h * 0.66, w * 0.34, h * 0.42, symbol.label, palette,
                      false);
            }
        } else if (symbol.kind == "wild") {
            DrawWild(cr, fonts, w, h, symbol, palette);
        }
    };
    if (lit) {
        // The lit form: a halo in the theme's glow colour behind a brightened copy.
        cairo_surface_t* layer = cairo_surface_create_similar_image(
            cairo_get_target(cr), CAIRO_FORMAT_ARGB32, static_cast<int>(w), static_cast<int>(h));
        // The layer starts out transparent, so once body has run its alpha is the symbol's
        // silhouette, from which the halos are cut.
        cairo_t* copy = cairo_create(layer);
        cairo_t* saved = cr;
        cr = copy;
        body();
        // Without this swap back, the steps below would use a context that has just been
        // destroyed.
        cr = saved;
        cairo_destroy(copy);
        // A pool of light behind the symbol reads as lit even on the white reel strip.
        Rgba glow = Hex(palette.glow);
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        // Squashes the circle into an ellipse that fills the box: at w = 200 and h = 100 the
        // radius of 100 becomes 50 vertically.
        cairo_scale(cr, 1, h / w);
        cairo_arc(cr, 0, 0, w * 0.5, 0, 2 * M_PI);
        cairo_pattern_t* pool = cairo_pattern_create_radial(0, 0, 0, 0, 0, w * 0.5);
        cairo_pattern_add_color_stop_rgba(pool, 0, glow.r, glow.g, glow.b, 0.75);
        cairo_pattern_add_color_stop_rgba(pool, 1, glow.r, glow.g, glow.b, 0);
        cairo_set_source(cr, pool);
        // The context keeps its own reference to its source, so this gives up just the local one.
        cairo_pattern_destroy(pool);
        cairo_fill(cr);
        cairo_restore(cr);
        // Two glows in the layer's shape, the theme's colour first and white over it. The symbol
        // itself is painted after them and so stays sharp.
        Glow(cr, 8, glow.Darker(0.15).WithAlpha(1),
             [&](cairo_t* c) { cairo_mask_surface(c, layer, 0, 0); });
        Glow(cr, 3, WHITE.WithAlpha(0.95), [&](cairo_t* c) { cairo_mask_surface(c, layer, 0, 0); });
        cairo_set_source_surface(cr, layer, 0, 0);
        cairo_paint(cr);
        // ATOP blends white into what is already painted and keeps its alpha, so transparent
        // pixels stay transparent. The paint covers the whole clip of cr, halo included. OVER is
        // put back by hand because no save and restore surrounds these steps.
        cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
        SetColor(cr, {1, 1, 1, 0.28});
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_surface_destroy(layer);
        return;
    }
    body();
}

}  // namespace kestrune::bake
