// The game's emblem: the window's icon and the application menu's, baked at every size a desktop
// asks for. A gold-rimmed marquee tile, like the lobby's sign, around a red seven. Small sizes
// drop the bulbs and widen the rim, so the tile and the seven still read at 16 pixels.
#include <algorithm>
#include <cmath>

#include "assets/art/art.hpp"

namespace kestrune::bake {
namespace {

const Rgba MARQUEE_GLOW = Hex("#ff4fd8");
const Rgba WELL_TOP = Hex("#2a0640");
const Rgba WELL_BOTTOM = Hex("#0c0218");

// Bulbs around the inside of the rim, every other one lit.
void MarqueeBulbs(cairo_t* cr, double x, double y, double side, double radius) {
    const int per_side = 6;
    const double step = side / per_side;
    int index = 0;
    auto bulb = [&](double bx, double by) {
        const bool is_lit = index++ % 2 == 0;
        if (is_lit)
            Glow(cr, radius * 1.2, Hex("#fff2a8"), [&](cairo_t* c) {
                cairo_arc(c, bx, by, radius * 1.1, 0, 2 * M_PI);
                cairo_fill(c);
            });
        cairo_arc(cr, bx, by, radius, 0, 2 * M_PI);
        RadialGradient(cr, bx - radius * 0.3, by - radius * 0.3, radius * 1.3,
                       is_lit ? WHITE : Hex("#8a6a2a"), is_lit ? Hex("#ffd24a") : Hex("#3a2a08"));
        cairo_fill(cr);
    };
    // Clockwise from the top-left corner; each side owns its first corner.
    for (int k = 0; k < per_side; ++k)
        bulb(x + k * step, y);
    for (int k = 0; k < per_side; ++k)
        bulb(x + side, y + k * step);
    for (int k = 0; k < per_side; ++k)
        bulb(x + side - k * step, y + side);
    for (int k = 0; k < per_side; ++k)
        bulb(x, y + side - k * step);
}

void Emblem(const Sketch& s) {
    cairo_t* cr = s.cr;
    const double size = std::min(s.w, s.h);
    const bool is_small = size < 40;
    const bool has_bulbs = size >= 64;
    // Desktop icons keep a little air around the shape; the tiniest spend it on the shape.
    const double margin = is_small ? std::max(0.5, size * 0.03) : size * 0.06;
    const double tile = size - 2 * margin;
    const double radius = tile * 0.2;
    const double rim = tile * (is_small ? 0.1 : 0.065);

    if (size >= 48)
        Glow(cr, size * 0.025, MARQUEE_GLOW.WithAlpha(0.55), [&](cairo_t* c) {
            RoundedRect(c, margin, margin, tile, tile, radius);
            cairo_fill(c);
        });
    RoundedRect(cr, margin, margin, tile, tile, radius);
    MetalGradient(cr, Metal::Gold, margin, margin + tile);
    cairo_fill(cr);
    const double well = tile - 2 * rim;
    const double well_at = margin + rim;
    RoundedRect(cr, well_at, well_at, well, well, std::max(1.0, radius - rim));
    VerticalGradient(cr, well_at, well_at + well, WELL_TOP, WELL_BOTTOM);
    cairo_fill(cr);

    double seven_box = well * 0.98;
    if (has_bulbs) {
        const double inset = well * 0.09;
        MarqueeBulbs(cr, well_at + inset, well_at + inset, well - 2 * inset, well * 0.028);
        seven_box = well * 0.8;
    }
    if (!is_small)
        Glow(cr, size * 0.05, MARQUEE_GLOW.WithAlpha(0.35), [&](cairo_t* c) {
            cairo_arc(c, size / 2, size / 2, seven_box * 0.3, 0, 2 * M_PI);
            cairo_fill(c);
        });
    SymbolArt seven;
    seven.kind = "seven";
    seven.color = "red";
    cairo_save(cr);
    cairo_translate(cr, (size - seven_box) / 2, (size - seven_box) / 2);
    DrawSymbol(cr, s.fonts, seven_box, seven_box, seven, Palette{}, false);
    cairo_restore(cr);
}

}  // namespace

void AddEmblemArt(std::map<std::string, Drawing>& art) {
    // One line of the resource list per icon size; each is the same drawing at its own size.
    for (const char* size : {"16", "22", "24", "32", "48", "64", "128", "256", "512"})
        art[std::string("Images/emblem/") + size] = Emblem;
}

}  // namespace kestrune::bake
