// Per-machine art: symbols and their lit forms, the background, the reel bars, the paytable
// picture, the lobby picture and the bonus wheel's cells.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "assets/art/art.hpp"
#include "engine/theme.hpp"
#include "engine/theme_table.hpp"

namespace kestrune::bake {
namespace {

// The background is sliced with a fixed upper part this tall (its border in resources.txt):
// the marquee, the reels and the deck behind the bet and win displays and the bottom row of
// buttons, which reaches 439 units below the centre of the design window (568 + 439 = 1007).
// The rows below it are the band that stretches on a taller window, where the banner ad sits:
// plain deck, which stretches without showing it.
constexpr double BACKGROUND_FIXED_ROWS = 1016;

// A theme of four machines stacks them in two rows at half scale, 150 units apart: the bars of
// two rows meet in the 10 units between their reel windows. Each bar then keeps to this many of
// its rows on its own window's side, the rest clear, so that neither covers its neighbour.
constexpr double STACKED_BAR_ROWS = 32;

// Looks the machine up by the theme's name. A name that ParseTheme does not recognise counts as
// not stacked, and more than one machine is enough to count as stacked.
bool IsStacked(const ThemeArt& theme) {
    const std::optional<kestrune::Theme> machine = ParseTheme(theme.name);
    return machine && ThemeTableOf(*machine).machines > 1;
}

Metal ThemeMetal(const ThemeArt& theme) {
    return MetalNamed(theme.palette.metal);
}

// The resource's code must be one of the theme's symbols, since at() throws for a code it does not
// hold. The lit and plain pictures differ only in the flag passed on to DrawSymbol.
void Item(const Sketch& s, bool lit) {
    const ThemeArt& theme = s.Theme();
    DrawSymbol(s.cr, s.fonts, s.w, s.h, theme.symbols.at(s.resource.code), theme.palette, lit);
}
// The drawing table at the end takes functions of a single Sketch, so the lit flag is bound by a
// pair of small wrappers. The bars and the bonus cells do the same.
void ItemPlain(const Sketch& s) {
    Item(s, false);
}
void ItemLit(const Sketch& s) {
    Item(s, true);
}

// The background motifs, painted over the base gradient in the middle of the picture.
void Motif(cairo_t* cr, const ThemeArt& theme, double w, double h, unsigned seed) {
    Rgba neon = Hex(theme.palette.neon);
    Rgba accent = Hex(theme.palette.accent);
    const std::string& motif = theme.motif;
    cairo_save(cr);
    if (motif == "rays" || motif == "wheel") {
        double cx = w * 0.5;
        double cy = h * 0.53;
        int rays = motif == "wheel" ? 36 : 24;
        // Each ray covers half of its step and leaves the other half open. With 24 rays the step
        // is 15 degrees, so a 7.5 degree wedge is followed by a 7.5 degree gap; the wheel's 36
        // rays give 5 and 5. The length of 1400 has to exceed the distance from the centre to the
        // farthest corner, or the straight outer ends of the wedges would show.
        for (int k = 0; k < rays; ++k) {
            double a0 = k * 2 * M_PI / rays;
            double a1 = a0 + M_PI / rays;
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx + 1400 * std::cos(a0), cy + 1400 * std::sin(a0));
            cairo_line_to(cr, cx + 1400 * std::cos(a1), cy + 1400 * std::sin(a1));
            cairo_close_path(cr);
        }
        // The wedges form one path filled once, so the faint tint is laid down evenly, even where
        // they meet at the centre.
        SetColor(cr, accent.WithAlpha(0.07));
        cairo_fill(cr);
        if (motif == "wheel") {
            for (int k = 1; k <= 5; ++k) {
                cairo_arc(cr, cx, cy, 120.0 * k, 0, 2 * M_PI);
                cairo_set_line_width(cr, 3);
                SetColor(cr, accent.WithAlpha(0.09));
                cairo_stroke(cr);
            }
        }
    } else if (motif == "stars" || motif == "stripes") {
        if (motif == "stripes") {
            // Thirteen bands, each half as tall as its spacing of h / 13, so the base gradient
            // shows between them. Red takes the even ones, seven in all, and white the other six.
            // The stars below are then scattered over the stripes as well.
            for (int k = 0; k < 13; ++k) {
                cairo_rectangle(cr, 0, k * h / 13.0, w, h / 26.0);
                SetColor(cr, (k % 2 == 0 ? Hex("#d81f30") : WHITE).WithAlpha(0.07));
                cairo_fill(cr);
            }
        }
        Dice dice(seed);
        for (int k = 0; k < 70; ++k) {
            // Each draw is a statement of its own, which fixes the order x, y, radius, alpha. As
            // arguments of one call they could be evaluated in any order, and adding or moving a
            // draw changes what the later stars receive.
            double x = dice.Range(0, w);
            double y = dice.Range(0, h);
            double r = dice.Range(6, 18);
            Star(cr, x, y, r, r * 0.42, 5);
            SetColor(cr, WHITE.WithAlpha(dice.Range(0.05, 0.16)));
            cairo_fill(cr);
        }
    } else if (motif == "neon" || motif == "grid") {
        double step = motif == "neon" ? 64 : 40;
        cairo_set_line_width(cr, motif == "neon" ? 2 : 1.2);
        for (double x = 0; x <= w; x += step) {
            cairo_move_to(cr, x, 0);
            cairo_line_to(cr, x, h);
        }
        for (double y = 0; y <= h; y += step) {
            cairo_move_to(cr, 0, y);
            cairo_line_to(cr, w, y);
        }
        // All the lines are collected into one path and stroked once. Stroking them one by one
        // would lay the translucent colour twice at each crossing and leave brighter dots there.
        SetColor(cr, neon.WithAlpha(0.09));
        cairo_stroke(cr);
    } else if (motif == "diamonds" || motif == "velvet" || motif == "deco") {
        double dw = motif == "deco" ? 80 : 56;
        double dh = dw * 1.5;
        // Rows are half a diamond apart and odd rows shift by half a width, so the outlines
        // interlock and share edges. For a width of 56 the height is 84, the rows are 42 apart and
        // the shift is 28. Starting at -dh and running past h keeps the top and bottom edges
        // covered.
        for (double y = -dh; y < h + dh; y += dh / 2) {
            // Rounding gives a steady row number although y is a sum of fractions. The first row
            // is -2; a negative odd row leaves -1 from the remainder, which still differs from 0
            // and so is shifted correctly.
            int row = static_cast<int>(std::lround(y / (dh / 2)));
            for (double x = (row % 2 == 0 ? 0 : dw / 2); x < w + dw; x += dw) {
                cairo_move_to(cr, x, y - dh / 2);
                cairo_line_to(cr, x + dw / 2, y);
                cairo_line_to(cr, x, y + dh / 2);
                cairo_line_to(cr, x - dw / 2, y);
                cairo_close_path(cr);
            }
        }
        cairo_set_line_width(cr, motif == "deco" ? 2.0 : 1.4);
        SetColor(cr,
                 (motif == "velvet" ? BLACK : accent).WithAlpha(motif == "velvet" ? 0.18 : 0.10));
        cairo_stroke(cr);
    } else {
        // hearts, flames: soft bokeh lights.
        Dice dice(seed);
        // Reached by every motif name that matches none of the branches above, not only the two
        // mentioned.
        for (int k = 0; k < 40; ++k) {
            double x = dice.Range(0, w);
            double y = dice.Range(0, h);
            double r = dice.Range(14, 60);
            cairo_arc(cr, x, y, r, 0, 2 * M_PI);
            // The light fades to zero alpha at the circle's own radius, so the filled arc shows no
            // hard rim.
            RadialGradient(cr, x, y, r, neon.WithAlpha(dice.Range(0.08, 0.2)), neon.WithAlpha(0));
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

// cx and cy are the centre of the sign, not its corner. The layers go from back to front: halo,
// metal plate, dark inset, bulbs, then the title and the optional subtitle. Both the background
// and the lobby picture use it, with their own sizes.
void Marquee(cairo_t* cr, const Fonts& fonts, const ThemeArt& theme, double cx, double cy,
             double mw, double mh, double title_size) {
    Metal metal = ThemeMetal(theme);
    Rgba neon = Hex(theme.palette.neon);
    cairo_save(cr);
    // The shape is drawn on the context handed to the callback, not on cr. The plate that follows
    // covers the middle, so the halo is seen only around its edge.
    Glow(cr, 18, neon.WithAlpha(0.45), [&](cairo_t* c) {
        RoundedRect(c, cx - mw / 2, cy - mh / 2, mw, mh, mh * 0.25);
        cairo_fill(c);
    });
    RoundedRect(cr, cx - mw / 2, cy - mh / 2, mw, mh, mh * 0.25);
    MetalGradient(cr, metal, cy - mh / 2, cy + mh / 2);
    cairo_fill(cr);
    double inset = 8;
    RoundedRect(cr, cx - mw / 2 + inset, cy - mh / 2 + inset, mw - 2 * inset, mh - 2 * inset,
                mh * 0.2);
    VerticalGradient(cr, cy - mh / 2, cy + mh / 2, Hex(theme.palette.deep),
                     Hex(theme.palette.sky).Darker(0.3));
    cairo_fill(cr);
    // Marquee bulbs around the inner edge.
    int across = static_cast<int>(mw / 26);
    // The loop includes the last index, so there is one bulb more than there are gaps. A sign 520
    // wide has 20 gaps of 24.6 units and 21 bulbs, the outer ones 14 units from its sides. The
    // width has to be at least 26, because the number of gaps is a divisor.
    for (int k = 0; k <= across; ++k) {
        double x = cx - mw / 2 + 14 + k * (mw - 28) / across;
        for (double y : {cy - mh / 2 + 4.0, cy + mh / 2 - 4.0}) {
            cairo_arc(cr, x, y, 3.2, 0, 2 * M_PI);
            SetColor(cr, k % 2 == 0 ? Rgba{1, 0.97, 0.8, 1} : neon);
            cairo_fill(cr);
        }
    }
    TextStyle title;
    title.face = Face::Display;
    title.size = title_size;
    title.max_width = mw - 40;
    title.metal_fill = true;
    title.metal = metal;
    title.outline = 2.5;
    title.outline_color = BLACK;
    title.glow = 10;
    title.glow_color = neon.WithAlpha(0.8);
    // With a subtitle the title moves up by a tenth of the sign's height to make room. On a sign
    // 150 tall that is 15 units up, with the subtitle 45 units below the centre.
    Text(cr, fonts, theme.title, cx, cy - (theme.subtitle.empty() ? 0 : mh * 0.1), title);
    if (!theme.subtitle.empty()) {
        TextStyle sub;
        sub.face = Face::Heavy;
        sub.size = title_size * 0.3;
        sub.max_width = mw - 60;
        sub.fill = neon.Lighter(0.4);
        sub.glow = 5;
        sub.glow_color = neon.WithAlpha(0.9);
        Text(cr, fonts, theme.subtitle, cx, cy + mh * 0.3, sub);
    }
    cairo_restore(cr);
}

// Paints back to front, and each layer relies on the ones before it: the spotlight and vignette
// tint the motif, the marquee stays clear of both, and the deck hides whatever of the motif lies
// below row 782.
void Background(const Sketch& s) {
    const ThemeArt& theme = s.Theme();
    cairo_t* cr = s.cr;
    Rgba sky = Hex(theme.palette.sky);
    Rgba deep = Hex(theme.palette.deep);
    VerticalGradient3(cr, 0, s.h, deep, sky, deep);
    cairo_paint(cr);
    // The seed depends only on the length of the name, so a name of 5 letters gives 5 * 97 + 13 =
    // 498, and names of equal length share a seed.
    Motif(cr, theme, s.w, s.h, static_cast<unsigned>(theme.name.size() * 97 + 13));
    // Spotlight behind the reels and a vignette at the edges.
    RadialGradient(cr, s.w * 0.5, s.h * 0.535, s.w * 0.75, sky.Lighter(0.25).WithAlpha(0.55),
                   sky.WithAlpha(0));
    cairo_paint(cr);
    // Runs from side to side only: black at 0.55 on the left and right edges, gone by a fifth of
    // the width, with nothing added at the top or bottom.
    cairo_pattern_t* vignette = cairo_pattern_create_linear(0, 0, s.w, 0);
    cairo_pattern_add_color_stop_rgba(vignette, 0, 0, 0, 0, 0.55);
    cairo_pattern_add_color_stop_rgba(vignette, 0.2, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(vignette, 0.8, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(vignette, 1, 0, 0, 0, 0.55);
    cairo_set_source(cr, vignette);
    cairo_paint(cr);
    // The context holds its own reference to the pattern while it is the source, so this gives up
    // only the local one.
    cairo_pattern_destroy(vignette);
    // The machine's marquee in the upper band, which never stretches.
    Marquee(cr, s.fonts, theme, s.w * 0.5, 250, 520, 150, 74);
    // The console below the reels: a dark deck with a metal lip, its shade settled by the end of
    // the fixed part so that the band below is one colour.
    double deck = 782;
    // In a picture shorter than the fixed part, the limit falls back to the picture's height and
    // the plain band below becomes an empty rectangle.
    const double fixed = std::min(BACKGROUND_FIXED_ROWS, s.h);
    cairo_rectangle(cr, 0, deck, s.w, s.h - deck);
    VerticalGradient(cr, deck, fixed, deep.Lighter(0.08), BLACK.Mix(deep, 0.4));
    cairo_fill(cr);
    cairo_rectangle(cr, 0, fixed, s.w, s.h - fixed);
    // This must stay the same colour as the last stop of the deck's gradient above, or a seam
    // would show at the row where the stretching band begins.
    SetColor(cr, BLACK.Mix(deep, 0.4));
    cairo_fill(cr);
    // The lip spans rows 776 to 786 and covers the deck's upper edge, so it has to come after the
    // deck. The shadow below it, from 786 to 804, makes it appear to stand out.
    cairo_rectangle(cr, 0, deck - 6, s.w, 10);
    MetalGradient(cr, ThemeMetal(theme), deck - 6, deck + 4);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, deck + 4, s.w, 18);
    VerticalGradient(cr, deck + 4, deck + 22, {0, 0, 0, 0.5}, {0, 0, 0, 0});
    cairo_fill(cr);
    // A speaker grille across the deck (in the fixed part), and a neon tube along its front edge.
    for (double y = deck + 30; y < fixed - 8; y += 9)
        for (double x = 6 + (static_cast<int>((y - deck) / 9) % 2) * 4.5; x < s.w; x += 9) {
            // Every other row starts half a spacing further right, which staggers the holes. The
            // first row, at 812, has (812 - 782) / 9 cut to 3, which is odd, so it starts at 10.5;
            // the next gives 4 and starts at 6. The last row is at 1001, clear of the band that
            // stretches.
            cairo_arc(cr, x, y, 1.6, 0, 2 * M_PI);
            SetColor(cr, {0, 0, 0, 0.35});
            cairo_fill(cr);
        }
    Rgba neon = Hex(theme.palette.neon);
    Glow(cr, 6, neon.WithAlpha(0.7), [&](cairo_t* c) {
        cairo_rectangle(c, 0, deck + 8, s.w, 3);
        cairo_fill(c);
    });
    cairo_rectangle(cr, 0, deck + 8, s.w, 2);
    SetColor(cr, neon.Lighter(0.5));
    cairo_fill(cr);
}

// All vertical measures below derive from h, the height actually used, rather than from s.h, so
// one drawing serves both the full bar and the shortened stacked one.
void Bar(const Sketch& s, bool upper) {
    const ThemeArt& theme = s.Theme();
    cairo_t* cr = s.cr;
    Metal metal = ThemeMetal(theme);
    Rgba neon = Hex(theme.palette.neon);
    // The upper bar lies on the top edge of its reel window, the lower on the bottom edge: a
    // stacked machine's bar keeps to the rows on the window's side.
    double h = s.h;
    cairo_save(cr);
    if (IsStacked(theme)) {
        h = std::min(STACKED_BAR_ROWS, s.h);
        // Moves the shortened upper bar down to the picture's bottom edge. In a picture 44 rows
        // tall the top 12 stay clear; the lower bar needs no move, as its clear rows are already
        // at the bottom.
        if (upper) cairo_translate(cr, 0, s.h - h);
    }
    // Keeps the inlay's margin in proportion to the height and on a whole row: 10 for a height of
    // 44, and 7 for 32, where 7.27 is rounded.
    const double inlay_y = std::round(h * 10 / 44);
    RoundedRect(cr, 1, 1, s.w - 2, h - 2, 10);
    SetColor(cr, BLACK);
    cairo_fill(cr);
    RoundedRect(cr, 3, 3, s.w - 6, h - 6, 9);
    MetalGradient(cr, metal, 3, h - 3);
    cairo_fill(cr);
    RoundedRect(cr, 14, inlay_y, s.w - 28, h - 2 * inlay_y, 6);
    Rgba inlay = Hex(theme.palette.bar);
    VerticalGradient3(cr, inlay_y, h - inlay_y, inlay.Lighter(0.25), inlay.Darker(0.2),
                      inlay.Darker(0.5));
    cairo_fill(cr);
    // A row of lamps; the upper bar has the theme's name in the middle.
    int lamps = 22;
    for (int k = 0; k < lamps; ++k) {
        double x = 30 + k * (s.w - 60) / (lamps - 1);
        // Leaves out the lamps within 120 units of the middle. The title is held to a width of
        // 220, or 110 to each side, so its text stays clear of the lamps.
        if (upper && std::abs(x - s.w / 2) < 120) continue;
        cairo_arc(cr, x, h / 2, 4.2 * h / 44, 0, 2 * M_PI);
        // The gradient's centre sits one unit up and to the left of the lamp's, which gives the
        // lamp an off-centre highlight.
        RadialGradient(cr, x - 1, h / 2 - 1, 5, WHITE,
                       k % 2 == 0 ? neon : Hex(theme.palette.accent));
        cairo_fill(cr);
    }
    if (upper) {
        TextStyle title;
        title.face = Face::Display;
        title.size = h * 0.62;
        title.max_width = 220;
        title.metal_fill = true;
        title.metal = metal;
        title.outline = 1.6;
        title.outline_color = BLACK;
        Text(cr, s.fonts, theme.title, s.w / 2, h / 2 + 1, title);
    }
    cairo_restore(cr);
}
void BarUpper(const Sketch& s) {
    Bar(s, true);
}
void BarLower(const Sketch& s) {
    Bar(s, false);
}

// Turns a payout into text with grouped thousands: 2500 becomes "2,500" and 12.5 stays "12.5".
// Whole numbers have their own format because %g keeps six significant digits and would print
// 1000000 as "1e+06".
std::string FormatPays(double value) {
    char text[32];
    if (std::floor(value) == value)
        std::snprintf(text, sizeof text, "%.0f", value);
    else
        std::snprintf(text, sizeof text, "%g", value);
    // Group thousands for readability.
    std::string digits = text;
    size_t dot = digits.find('.');
    size_t end = dot == std::string::npos ? digits.size() : dot;
    std::string out;
    for (size_t k = 0; k < end; ++k) {
        // A comma goes in wherever the number of integer digits still to come is a multiple of
        // three. For 2500 that happens at k = 1 with three left; the test on k keeps 100 from
        // becoming ",100".
        if (k > 0 && (end - k) % 3 == 0) out.push_back(',');
        out.push_back(digits[k]);
    }
    // Copies the decimal point and what follows without grouping. Without a point, end equals the
    // length and nothing is added.
    out.append(digits, end, std::string::npos);
    return out;
}

// A cell made only of digits is a symbol code; other text is a group keyword drawn as a worded
// plate. The position is the cell's top left corner.
void Cell(cairo_t* cr, const Fonts& fonts, const ThemeArt& theme, const std::string& cell, double x,
          double y, double cw, double ch) {
    bool numeric = !cell.empty() && cell.find_first_not_of("0123456789") == std::string::npos;
    if (numeric) {
        int code = std::stoi(cell);
        auto it = theme.symbols.find(code);
        // A code the theme does not have leaves its cell empty instead of stopping the bake.
        if (it == theme.symbols.end()) return;
        if (it->second.kind == "blank") {
            TextStyle blank;
            blank.face = Face::Heavy;
            blank.size = ch * 0.42;
            blank.fill = {1, 1, 1, 0.75};
            blank.max_width = cw * 0.9;
            Text(cr, fonts, "BLANK", x + cw / 2, y + ch / 2, blank);
            return;
        }
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // Symbols are drawn in a 150 by 76 box and scaled to the cell, so their details keep their
        // relative sizes in a small row.
        cairo_scale(cr, cw / 150.0, ch / 76.0);
        DrawSymbol(cr, fonts, 150, 76, it->second, theme.palette, false);
        cairo_restore(cr);
        return;
    }
    // An empty cell or a keyword not listed here reads as plain "ANY", in the accent colour.
    std::string word = cell == "any7"     ? "ANY 7"
                       : cell == "anybar" ? "ANY BAR"
                       : cell == "mixed"  ? "ANY 7/BAR"
                       : cell == "red"    ? "ANY RED"
                       : cell == "white"  ? "ANY WHITE"
                       : cell == "blue"   ? "ANY BLUE"
                                          : "ANY";
    Rgba tint = cell == "red"     ? SEVEN_RED
                : cell == "blue"  ? SEVEN_BLUE
                : cell == "white" ? WHITE
                                  : Hex(theme.palette.accent);
    cairo_save(cr);
    RoundedRect(cr, x + 4, y + ch * 0.18, cw - 8, ch * 0.64, ch * 0.2);
    SetColor(cr, {0, 0, 0, 0.45});
    // Keeps the path, so the outline below follows exactly the same shape as the fill.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    SetColor(cr, tint.WithAlpha(0.8));
    cairo_stroke(cr);
    TextStyle style;
    style.face = Face::Heavy;
    style.size = ch * 0.34;
    style.max_width = cw - 14;
    style.fill = tint.Mix(WHITE, 0.3);
    Text(cr, fonts, word, x + cw / 2, y + ch / 2, style);
    cairo_restore(cr);
}

void Paytable(const Sketch& s) {
    const ThemeArt& theme = s.Theme();
    cairo_t* cr = s.cr;
    Metal metal = ThemeMetal(theme);
    Rgba accent = Hex(theme.palette.accent);
    RoundedRect(cr, 2, 2, s.w - 4, s.h - 4, 18);
    VerticalGradient(cr, 0, s.h, Hex(theme.palette.sky).Darker(0.35), Hex(theme.palette.deep));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    MetalGradient(cr, metal, 0, s.h);
    cairo_stroke(cr);
    // Heading.
    TextStyle head;
    head.face = Face::Display;
    head.size = 34;
    head.metal_fill = true;
    head.metal = metal;
    head.outline = 1.5;
    Text(cr, s.fonts, theme.title, s.w / 2, 28, head);
    TextStyle caption;
    caption.face = Face::Heavy;
    caption.size = 14;
    caption.fill = accent.Mix(WHITE, 0.4);
    TextRight(cr, s.fonts, "PAYS x BET", s.w - 24, 56, caption);
    TextLeft(cr, s.fonts, "COMBINATION", 24, 56, caption);
    // Rows, as many as the machine has, sized to fill the space.
    double top = 68;
    // Each rule takes 26 units, the same step as the loop at the end uses, plus 12 for the divider
    // and margins. The two steps must change together, or the rules would run off the bottom or
    // leave a gap.
    double rules_h = 26.0 * static_cast<double>(theme.rules.size()) + 12;
    double available = s.h - top - rules_h;
    size_t count = theme.rows.size();
    // Rows shrink to fit but never grow past 58. In 600 units, 12 rows get 50 each, while 8 rows
    // get 58 and leave 136 over, so the table starts 68 units lower.
    double row_h = std::min(58.0, available / static_cast<double>(count));
    // A short table sits in the middle of its space rather than at the top.
    top += (available - row_h * static_cast<double>(count)) / 2;
    double cell_h = row_h * 0.86;
    // Follows the symbol's 150 to 76 shape. At the tallest row of 58 the cell is 49.88 high and
    // about 98.4 wide, which is under the limit of 104, so symbols are not distorted.
    double cell_w = std::min(cell_h * 150.0 / 76.0, 104.0);
    for (size_t k = 0; k < count; ++k) {
        const PayRow& row = theme.rows[k];
        double y = top + row_h * static_cast<double>(k);
        if (k % 2 == 0) {
            cairo_rectangle(cr, 12, y, s.w - 24, row_h);
            SetColor(cr, {1, 1, 1, 0.06});
            cairo_fill(cr);
        }
        for (size_t c = 0; c < 3; ++c)
            Cell(cr, s.fonts, theme, row.cells[c], 18 + static_cast<double>(c) * (cell_w + 4),
                 y + (row_h - cell_h) / 2, cell_w, cell_h);
        double pays_x = s.w - 24;
        TextStyle pays;
        pays.face = Face::Display;
        pays.size = row_h * 0.7;
        pays.fill = accent;
        pays.outline = 1.2;
        pays.outline_color = BLACK;
        // The amount is found through the row's own index, not its position in the table, so rows
        // may be listed in another order than the payouts. The index must lie within payout.
        TextRight(cr, s.fonts, FormatPays(theme.payout[static_cast<size_t>(row.index)]), pays_x,
                  y + row_h / 2, pays);
        if (!row.note.empty()) {
            TextStyle note;
            note.face = Face::Heavy;
            note.size = std::min(15.0, row_h * 0.34);
            note.fill = {1, 1, 1, 0.85};
            note.max_width = 120;
            // Notes start just right of the third cell, so the column moves with the cell width:
            // about 331 when the rows are at their tallest.
            double notes_x = 18 + 3 * (cell_w + 4) + 6;
            TextLeft(cr, s.fonts, row.note, notes_x, y + row_h / 2, note);
        }
    }
    double y = s.h - rules_h + 8;
    cairo_rectangle(cr, 24, y - 6, s.w - 48, 1.5);
    SetColor(cr, accent.WithAlpha(0.6));
    cairo_fill(cr);
    for (const std::string& rule : theme.rules) {
        TextStyle style;
        style.face = Face::Heavy;
        style.size = 16;
        style.max_width = s.w - 48;
        style.fill = WHITE;
        Text(cr, s.fonts, rule, s.w / 2, y + 12, style);
        y += 26;
    }
}

// The symbols the lobby picture shows: the best ones the machine has.
std::array<int, 3> ShowcaseCodes(const ThemeArt& theme) {
    // Here -1 stands for not found. Each search keeps the first match in the order the symbols are
    // iterated, and a cherry with a label counts as a wild.
    int wild = -1;
    int seven = -1;
    int bar = -1;
    for (const auto& [code, art] : theme.symbols) {
        if (wild < 0 && (art.kind == "wild" || (art.kind == "cherry" && !art.label.empty())))
            wild = code;
        if (seven < 0 && art.kind == "seven") seven = code;
        if (bar < 0 && art.kind == "bar") bar = code;
    }
    // Without a wild the seven is shown twice. If there is no seven either, the code stays at -1
    // and LobbyPicture leaves that reel empty.
    if (wild < 0) wild = seven;
    // This is the order from left to right in the lobby's window, so the wild lands on the middle
    // reel.
    return {seven, wild, bar};
}

void LobbyPicture(const Sketch& s) {
    const ThemeArt& theme = s.Theme();
    cairo_t* cr = s.cr;
    Metal metal = ThemeMetal(theme);
    Rgba neon = Hex(theme.palette.neon);
    // The cabinet.
    RoundedRect(cr, 4, 4, s.w - 8, s.h - 8, 28);
    MetalGradient(cr, metal, 0, s.h);
    cairo_fill(cr);
    RoundedRect(cr, 12, 12, s.w - 24, s.h - 24, 22);
    VerticalGradient3(cr, 12, s.h - 12, Hex(theme.palette.sky).Lighter(0.15),
                      Hex(theme.palette.sky), Hex(theme.palette.deep));
    cairo_fill(cr);
    // The motif reaches past the picture's edges, so it is clipped to the cabinet's face. The
    // restore lifts the clip again before the marquee and the rest are drawn.
    cairo_save(cr);
    RoundedRect(cr, 12, 12, s.w - 24, s.h - 24, 22);
    cairo_clip(cr);
    Motif(cr, theme, s.w, s.h, static_cast<unsigned>(theme.name.size() * 31 + 7));
    cairo_restore(cr);
    Marquee(cr, s.fonts, theme, s.w / 2, 100, s.w - 48, 120, 54);
    // A reel window showing three of the machine's symbols.
    double win_y = 200;
    double win_h = 150;
    RoundedRect(cr, 26, win_y, s.w - 52, win_h, 12);
    MetalGradient(cr, metal, win_y, win_y + win_h);
    cairo_fill(cr);
    std::array<int, 3> codes = ShowcaseCodes(theme);
    // Takes off the window's outer margins (52), its frame (16) and two gaps of 4 between the
    // reels. A picture 376 wide would give reels of 100, starting at 34, 138 and 242.
    double reel_w = (s.w - 52 - 16 - 8) / 3.0;
    for (int k = 0; k < 3; ++k) {
        double x = 34 + k * (reel_w + 4);
        RoundedRect(cr, x, win_y + 8, reel_w, win_h - 16, 6);
        VerticalGradient3(cr, win_y, win_y + win_h, Hex("#9a9a9a"), WHITE, Hex("#9a9a9a"));
        cairo_fill(cr);
        if (codes[static_cast<size_t>(k)] >= 0) {
            cairo_save(cr);
            // Leaves 4 units on each side of the symbol and derives the height from the width, so
            // the scale is the same both ways.
            double sw = reel_w - 8;
            double sh = sw * 76.0 / 150.0;
            cairo_translate(cr, x + 4, win_y + win_h / 2 - sh / 2);
            cairo_scale(cr, sw / 150.0, sh / 76.0);
            DrawSymbol(cr, s.fonts, 150, 76, theme.symbols.at(codes[static_cast<size_t>(k)]),
                       theme.palette, false);
            cairo_restore(cr);
        }
        // The shades at the top and bottom go over the symbol, so that it darkens together with
        // the reel and the strip looks curved.
        cairo_rectangle(cr, x, win_y + 8, reel_w, (win_h - 16) * 0.3);
        VerticalGradient(cr, win_y + 8, win_y + 8 + (win_h - 16) * 0.3, {0, 0, 0, 0.45},
                         {0, 0, 0, 0});
        cairo_fill(cr);
        cairo_rectangle(cr, x, win_y + win_h - 8 - (win_h - 16) * 0.3, reel_w, (win_h - 16) * 0.3);
        VerticalGradient(cr, win_y + win_h - 8 - (win_h - 16) * 0.3, win_y + win_h - 8,
                         {0, 0, 0, 0}, {0, 0, 0, 0.45});
        cairo_fill(cr);
    }
    // Drawn after all three reels, so that the line crosses the symbols and the gaps without a
    // break.
    cairo_rectangle(cr, 30, win_y + win_h / 2 - 1.5, s.w - 60, 3);
    SetColor(cr, Hex("#ff2a2a").WithAlpha(0.85));
    cairo_fill(cr);
    // The top prize and a play plate.
    TextStyle small;
    small.face = Face::Heavy;
    small.size = 18;
    small.fill = neon.Lighter(0.5);
    Text(cr, s.fonts, "TOP PRIZE", s.w / 2, 382, small);
    TextStyle prize;
    prize.face = Face::Display;
    prize.size = 52;
    prize.metal_fill = true;
    prize.metal = Metal::Gold;
    prize.outline = 2;
    prize.glow = 8;
    prize.glow_color = Hex(theme.palette.glow).WithAlpha(0.8);
    std::string top = "x" + FormatPays(theme.top_prize);
    Text(cr, s.fonts, top, s.w / 2, 418, prize);
    GlossyPlate(cr, 70, 444, s.w - 140, 40, 20, Hex("#1fa83a"), 3, Hex("#0b3d14"));
    TextStyle play;
    play.face = Face::Display;
    play.size = 30;
    play.fill = WHITE;
    play.outline = 1.5;
    play.outline_color = Hex("#0b3d14");
    Text(cr, s.fonts, "PLAY", s.w / 2, 465, play);
}

// For these pictures the resource's code is the multiplier shown on the disc, not a symbol code: 5
// is drawn as "5X".
void BonusCell(const Sketch& s, bool lit) {
    const ThemeArt& theme = s.Theme();
    cairo_t* cr = s.cr;
    double cx = s.w / 2;
    double cy = s.h / 2;
    double r = s.w * 0.44;
    Rgba glow = Hex(theme.palette.glow);
    if (lit) {
        // Lit: a strong halo and a face that glows from inside.
        auto disc = [&](cairo_t* c) {
            cairo_arc(c, cx, cy, r + 2, 0, 2 * M_PI);
            cairo_fill(c);
        };
        // The wide glow in the theme's colour goes first and the tight white one on top of it.
        // Both must come before the disc, which covers their middle and leaves the halo around the
        // rim.
        Glow(cr, 10, glow, disc);
        Glow(cr, 4, WHITE, disc);
    }
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    MetalGradient(cr, Metal::Gold, cy - r, cy + r);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r * 0.84, 0, 2 * M_PI);
    Rgba face = Hex(theme.palette.sky);
    if (lit)
        RadialGradient(cr, cx, cy, r, glow.Lighter(0.2), face.Lighter(0.1));
    else
        RadialGradient(cr, cx, cy - r * 0.3, r, face.Lighter(0.2), Hex(theme.palette.deep));
    cairo_fill(cr);
    // Twelve studs, 30 degrees apart. The face ends at 0.84 of the radius, so 0.92 places them
    // along the middle of the gold rim.
    for (int k = 0; k < 12; ++k) {
        double a = k * M_PI / 6;
        cairo_arc(cr, cx + r * 0.92 * std::cos(a), cy + r * 0.92 * std::sin(a), 2.6, 0, 2 * M_PI);
        SetColor(cr, lit ? WHITE : Rgba{1, 0.95, 0.75, 0.9});
        cairo_fill(cr);
    }
    TextStyle value;
    value.face = Face::Display;
    value.size = r * 1.05;
    // The face is 1.68 radii across, so this limit keeps a long multiplier off the rim.
    value.max_width = r * 1.5;
    value.metal_fill = true;
    value.metal = Metal::Gold;
    value.outline = 2;
    value.glow = lit ? 6 : 0;
    value.glow_color = WHITE;
    Text(cr, s.fonts, std::to_string(s.resource.code) + "X", cx, cy, value);
}
void BonusPlain(const Sketch& s) {
    BonusCell(s, false);
}
void BonusLit(const Sketch& s) {
    BonusCell(s, true);
}

}  // namespace

// Ties each resource name pattern to its drawing, replacing an entry already stored under the same
// pattern. The text in braces is part of the key, so it has to match the names used for lookup
// exactly. A lit picture has the plain one's pattern with "_on" added.
void AddMachineArt(std::map<std::string, Drawing>& art) {
    art["Images/theme_{theme}"] = LobbyPicture;
    art["Images/theme_{theme}/bg"] = Background;
    art["Images/theme_{theme}/paytable"] = Paytable;
    art["Images/theme_{theme}/bar1"] = BarUpper;
    art["Images/theme_{theme}/bar2"] = BarLower;
    art["Images/theme_{theme}/item_{code}"] = ItemPlain;
    art["Images/theme_{theme}/item_{code}_on"] = ItemLit;
    art["Images/theme_{theme}/bonus_{bonus}"] = BonusPlain;
    art["Images/theme_{theme}/bonus_{bonus}_on"] = BonusLit;
}

}  // namespace kestrune::bake
