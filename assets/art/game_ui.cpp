// The game screen's shared art: bars, digit boxes, the bottom-row buttons, reel windows, frames,
// paylines and the bonus wheel's window.
#include <algorithm>
#include <cmath>
#include <functional>

#include "assets/art/art.hpp"

namespace kestrune::bake {
namespace {

// Paints the game screen's sprites and registers them in AddGameScreenArt. Each drawing gets a
// Sketch and paints back to front, usually shadow, metal rim, face, gloss and text, since later
// fills cover earlier ones. One function often serves several sprites and tells them apart by the
// resource: a path ending in "_on" means the pressed look, "auto" selects the other spin button,
// and the variant gives a payline or frame number. CapsuleButton, RoundButton, NeonStroke and
// LineBadge hold the parts that several drawings share.
bool Pressed(const Sketch& s) {
    return s.resource.path.ends_with("_on");
}

void Pattern(const Sketch& s) {
    cairo_t* cr = s.cr;
    VerticalGradient(cr, 0, s.h, Hex("#2a0c3a"), Hex("#0c0314"));
    cairo_paint(cr);
    // Quilted velvet: diamonds with a soft button at each crossing.
    double dw = 40;
    double dh = 40;
    cairo_set_line_width(cr, 1.4);
    // Runs one step past the right and bottom edges so that the diamonds cut off there are drawn
    // too.
    for (double y = 0; y <= s.h + dh; y += dh)
        for (double x = 0; x <= s.w + dw; x += dw) {
            cairo_move_to(cr, x, y - dh / 2);
            cairo_line_to(cr, x + dw / 2, y);
            cairo_line_to(cr, x, y + dh / 2);
            cairo_line_to(cr, x - dw / 2, y);
            cairo_close_path(cr);
        }
    SetColor(cr, {0, 0, 0, 0.35});
    // All outlines go into one path and one stroke, so the translucent lines do not get darker
    // where the corners of two diamonds meet.
    cairo_stroke(cr);
    for (double y = 0; y <= s.h + dh; y += dh)
        for (double x = 0; x <= s.w + dw; x += dw) {
            // The right-hand corner of each diamond, at (20, 0), (60, 0) and so on, where it
            // touches its neighbour in the row.
            cairo_arc(cr, x + dw / 2, y, 2, 0, 2 * M_PI);
            SetColor(cr, {1, 0.85, 0.5, 0.25});
            cairo_fill(cr);
        }
}

void TopBar(const Sketch& s) {
    cairo_t* cr = s.cr;
    VerticalGradient(cr, 0, s.h, Hex("#2b1640"), Hex("#12071d"));
    cairo_paint(cr);
    // Brushed sheen: faint diagonal strokes.
    cairo_set_line_width(cr, 1);
    // Starts one height left of the sprite because each stroke moves right by s.h on its way down.
    // Starting at 0 would leave the lower left triangle bare.
    for (double x = -s.h; x < s.w; x += 6) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + s.h, s.h);
    }
    SetColor(cr, {1, 1, 1, 0.025});
    cairo_stroke(cr);
    cairo_rectangle(cr, 0, s.h - 14, s.w, 14);
    MetalGradient(cr, Metal::Gold, s.h - 14, s.h);
    cairo_fill(cr);
    // The 6 px pink line ends where the 14 px gold strip begins, so neither covers the other.
    cairo_rectangle(cr, 0, s.h - 20, s.w, 6);
    SetColor(cr, Hex("#ff4fd8").WithAlpha(0.35));
    cairo_fill(cr);
}

void BottomBar(const Sketch& s) {
    cairo_t* cr = s.cr;
    VerticalGradient(cr, 0, s.h, Hex("#2b1640"), Hex("#0a0410"));
    cairo_paint(cr);
    cairo_rectangle(cr, 0, 0, s.w, 14);
    MetalGradient(cr, Metal::Gold, 0, 14);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 14, s.w, 20);
    // The gradient runs over the same 14 to 34 span as the rectangle, so the shadow is darkest
    // against the gold edge and gone at its lower end.
    VerticalGradient(cr, 14, 34, {0, 0, 0, 0.55}, {0, 0, 0, 0});
    cairo_fill(cr);
}

void NumberBox(const Sketch& s) {
    cairo_t* cr = s.cr;
    RimmedWell(cr, s.w, s.h, 0, 14, 4, 10, Metal::Chrome, Hex("#050505"), Hex("#1e0a0a"));
    // Drawn after the well so the faint gloss lies on top of it. It covers the upper 40% of the
    // inner height: 20 px for a box 62 high.
    RoundedRect(cr, 6, 6, s.w - 12, (s.h - 12) * 0.4, 8);
    SetColor(cr, {1, 1, 1, 0.06});
    cairo_fill(cr);
}

// A glossy capsule button with a caption; pressed faces are darker and sit lower.
void CapsuleButton(const Sketch& s, Rgba base, std::string_view caption, double size) {
    cairo_t* cr = s.cr;
    bool down = Pressed(s);
    // Darkened before anything uses it, so the plate's edge and the caption's outline follow the
    // pressed colour as well.
    if (down) base = base.Darker(0.25);
    double drop = down ? 2 : 0;
    // The shadow stays put while the face moves down by drop. Its lower edge is at s.h - 1 and the
    // face's at s.h - 5, so 4 px show when released and 2 px when pressed.
    RoundedRect(cr, 2, 4, s.w - 4, s.h - 5, s.h * 0.3);
    SetColor(cr, {0, 0, 0, 0.5});
    cairo_fill(cr);
    GlossyPlate(cr, 2, 1 + drop, s.w - 4, s.h - 6, s.h * 0.28, base, 3, base.Darker(0.6));
    TextStyle style;
    style.face = Face::Display;
    style.size = size;
    style.max_width = s.w - 16;
    style.fill = WHITE;
    style.outline = 2;
    style.outline_color = base.Darker(0.65);
    style.shadow = 1.5;
    Text(cr, s.fonts, caption, s.w / 2, s.h / 2 - 1 + drop, style);
}

void LobbyButton(const Sketch& s) {
    cairo_t* cr = s.cr;
    // The caption is left empty because the arrow and the word are placed here. Neither moves with
    // the pressed face, which is enough while this is registered only for a path without "_on".
    CapsuleButton(s, Hex("#7a2fd0"), "", 10);
    // A back arrow and the word.
    cairo_move_to(cr, 14, s.h / 2 - 1);
    // The arrow runs from 14 above to 12 below the middle, so it centres on s.h / 2 - 1, the same
    // height as the word.
    cairo_line_to(cr, 30, s.h / 2 - 14);
    cairo_line_to(cr, 30, s.h / 2 + 12);
    cairo_close_path(cr);
    SetColor(cr, WHITE);
    cairo_fill(cr);
    TextStyle style;
    style.face = Face::Display;
    style.size = 30;
    style.fill = WHITE;
    style.outline = 1.8;
    style.outline_color = Hex("#2a0a55");
    Text(cr, s.fonts, "LOBBY", s.w / 2 + 12, s.h / 2 - 1, style);
}

void AdButton(const Sketch& s) {
    cairo_t* cr = s.cr;
    CapsuleButton(s, Hex("#e0541b"), "", 10);
    // A play sign in a screen, and "FREE".
    RoundedRect(cr, 16, 9, 40, 28, 5);
    SetColor(cr, WHITE);
    cairo_fill(cr);
    cairo_move_to(cr, 31, 15);
    cairo_line_to(cr, 43, 23);
    cairo_line_to(cr, 31, 31);
    cairo_close_path(cr);
    SetColor(cr, Hex("#e0541b"));
    cairo_fill(cr);
    TextStyle style;
    style.face = Face::Display;
    style.size = 17;
    style.fill = Hex("#fff27a");
    style.outline = 1.2;
    style.outline_color = Hex("#5a1a00");
    Text(cr, s.fonts, "FREE", s.w / 2, 46, style);
}

void BuyButton(const Sketch& s) {
    cairo_t* cr = s.cr;
    // The 3 px margin leaves room for the shadow, which is 1 px larger and 1 px lower. On a square
    // sprite it ends 1 px inside the bottom edge.
    double r = std::min(s.w, s.h) / 2 - 3;
    cairo_arc(cr, s.w / 2, s.h / 2 + 1, r + 1, 0, 2 * M_PI);
    SetColor(cr, {0, 0, 0, 0.5});
    cairo_fill(cr);
    cairo_arc(cr, s.w / 2, s.h / 2, r, 0, 2 * M_PI);
    MetalGradient(cr, Metal::Gold, s.h / 2 - r, s.h / 2 + r);
    cairo_fill(cr);
    cairo_arc(cr, s.w / 2, s.h / 2, r - 4, 0, 2 * M_PI);
    VerticalGradient(cr, 0, s.h, Hex("#4ee06a"), Hex("#0e7a24"));
    cairo_fill(cr);
    cairo_set_line_width(cr, 7);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColor(cr, WHITE);
    cairo_move_to(cr, s.w / 2 - r * 0.45, s.h / 2);
    cairo_line_to(cr, s.w / 2 + r * 0.45, s.h / 2);
    cairo_move_to(cr, s.w / 2, s.h / 2 - r * 0.45);
    cairo_line_to(cr, s.w / 2, s.h / 2 + r * 0.45);
    // Both bars are in one path, so a single stroke draws the plus. With r = 40 each arm reaches
    // 18 px from the centre.
    cairo_stroke(cr);
}

void SpinButton(const Sketch& s) {
    cairo_t* cr = s.cr;
    // Looks for "auto" in the whole path, so it also holds for "bt_spin_auto_on", which is
    // automatic and pressed at once. A folder name containing "auto" would switch it on too.
    bool automatic = s.resource.path.find("auto") != std::string::npos;
    bool down = Pressed(s);
    Rgba base = automatic ? Hex("#f08a12") : Hex("#1fae3c");
    if (down) base = base.Darker(0.25);
    double drop = down ? 3 : 0;
    RoundedRect(cr, 3, 8, s.w - 6, s.h - 10, 30);
    SetColor(cr, {0, 0, 0, 0.55});
    cairo_fill(cr);
    // The rim's lower edge is at s.h - 8 and the shadow's at s.h - 2, so 6 px of shadow show, or 3
    // px when drop is 3. The gradient moves by drop too and keeps its place on the rim.
    RoundedRect(cr, 2, 2 + drop, s.w - 4, s.h - 10, 30);
    MetalGradient(cr, Metal::Gold, 2 + drop, s.h - 8 + drop);
    cairo_fill(cr);
    // Lies 7 px inside the gold on all four sides, which is the visible width of the rim.
    GlossyPlate(cr, 9, 9 + drop, s.w - 18, s.h - 24, 24, base, 2, base.Darker(0.6));
    TextStyle style;
    style.face = Face::Display;
    style.size = 60;
    style.fill = WHITE;
    style.outline = 3;
    style.outline_color = base.Darker(0.7);
    style.shadow = 2.5;
    Text(cr, s.fonts, automatic ? "AUTO" : "SPIN", s.w / 2, s.h / 2 - 10 + drop, style);
    TextStyle hint;
    hint.face = Face::Heavy;
    hint.size = 13;
    hint.fill = {1, 1, 1, 0.92};
    Text(cr, s.fonts, automatic ? "TAP TO STOP" : "HOLD FOR AUTO", s.w / 2, s.h / 2 + 26 + drop,
         hint);
}

void RoundButton(const Sketch& s, Rgba base, std::string_view mark, std::string_view caption) {
    cairo_t* cr = s.cr;
    bool down = Pressed(s);
    if (down) base = base.Darker(0.25);
    double drop = down ? 2 : 0;
    // On a square sprite the shadow, 3 px lower than the disc, ends 1 px inside the bottom edge.
    // Pressing moves the disc by 2 px and leaves a 1 px shadow.
    double r = std::min(s.w, s.h) / 2 - 4;
    double cx = s.w / 2;
    double cy = s.h / 2;
    cairo_arc(cr, cx, cy + 3, r, 0, 2 * M_PI);
    SetColor(cr, {0, 0, 0, 0.55});
    cairo_fill(cr);
    cairo_arc(cr, cx, cy + drop, r, 0, 2 * M_PI);
    MetalGradient(cr, Metal::Chrome, cy - r, cy + r);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy + drop, r - 5, 0, 2 * M_PI);
    RadialGradient(cr, cx, cy - r * 0.4 + drop, r * 1.3, base.Lighter(0.45), base.Darker(0.45));
    cairo_fill(cr);
    // The clip keeps the gloss circle inside the face. A cairo clip can only shrink, so it takes
    // the save and restore around it to let the mark and caption be drawn unclipped afterwards.
    cairo_save(cr);
    cairo_arc(cr, cx, cy + drop, r - 7, 0, 2 * M_PI);
    cairo_clip(cr);
    cairo_arc(cr, cx, cy - r * 0.55 + drop, r * 0.8, 0, 2 * M_PI);
    SetColor(cr, {1, 1, 1, 0.2});
    cairo_fill(cr);
    cairo_restore(cr);
    if (mark == "+" || mark == "-") {
        // Drawn signs: a font's hyphen is too thin to read on a button.
        double y = cy - r * 0.12 + drop;
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Only builds the path. cairo_stroke clears the path, so the sign is built once for the
        // dark pass and again for the white one.
        auto sign = [&](cairo_t* c) {
            cairo_move_to(c, cx - r * 0.42, y);
            cairo_line_to(c, cx + r * 0.42, y);
            if (mark == "+") {
                cairo_move_to(c, cx, y - r * 0.42);
                cairo_line_to(c, cx, y + r * 0.42);
            }
        };
        sign(cr);
        cairo_set_line_width(cr, r * 0.32);
        SetColor(cr, base.Darker(0.7));
        cairo_stroke(cr);
        sign(cr);
        // The white stroke is narrower than the dark one under it (0.2 r against 0.32 r), which
        // leaves an outline of 0.06 r on each side, or 2.4 px with r = 40.
        cairo_set_line_width(cr, r * 0.2);
        SetColor(cr, WHITE);
        cairo_stroke(cr);
        // The sign is already drawn, so the mark is emptied to keep the font's "+" or "-" from
        // being written over it.
        mark = "";
    }
    TextStyle style;
    style.face = Face::Display;
    // Marks longer than two characters get the smaller size, so "PAY" uses 0.62 r where a single
    // character would use 1.2 r.
    style.size = mark.size() > 2 ? r * 0.62 : r * 1.2;
    style.max_width = r * 1.5;
    style.fill = WHITE;
    style.outline = 2;
    style.outline_color = base.Darker(0.7);
    // Moves up by 0.12 r only when a caption needs the space below. The drawn signs use the same
    // offset.
    Text(cr, s.fonts, mark, cx, cy - (caption.empty() ? 0 : r * 0.12) + drop, style);
    if (!caption.empty()) {
        TextStyle small;
        small.face = Face::Heavy;
        small.size = r * 0.3;
        small.fill = {1, 1, 1, 0.9};
        small.max_width = r * 1.4;
        Text(cr, s.fonts, caption, cx, cy + r * 0.56 + drop, small);
    }
}

// Registered for both the normal and the "_on" path; RoundButton works out from the path which
// look to paint.
void BetPlus(const Sketch& s) {
    RoundButton(s, Hex("#1f6fe0"), "+", "BET");
}
void BetMinus(const Sketch& s) {
    RoundButton(s, Hex("#1f6fe0"), "-", "BET");
}
void PayoutButton(const Sketch& s) {
    // "PAY" as the mark and "TABLE" as the caption read as one label on two lines.
    RoundButton(s, Hex("#9b2fd0"), "PAY", "TABLE");
}

void ReelWindow(const Sketch& s) {
    cairo_t* cr = s.cr;
    // The reel strip: ivory paper on a drum, darker toward the top and bottom.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, s.h);
    cairo_pattern_add_color_stop_rgb(p, 0.0, 0.55, 0.53, 0.50);
    cairo_pattern_add_color_stop_rgb(p, 0.25, 0.93, 0.92, 0.88);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 1.0, 1.0, 0.98);
    cairo_pattern_add_color_stop_rgb(p, 0.75, 0.93, 0.92, 0.88);
    cairo_pattern_add_color_stop_rgb(p, 1.0, 0.55, 0.53, 0.50);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    // Released only after the paint here, but the context's own reference would keep it alive
    // either way.
    cairo_pattern_destroy(p);
    // The drum's rims at the sides, so the strip reads as a reel even without its frame.
    cairo_pattern_t* sides = cairo_pattern_create_linear(0, 0, s.w, 0);
    cairo_pattern_add_color_stop_rgba(sides, 0.0, 0, 0, 0, 0.35);
    // The shade fades out over the outer 6% of the width: about 11 px on each side of a reel 180
    // wide. Between the stops at 0.06 and 0.94 the paper is untouched.
    cairo_pattern_add_color_stop_rgba(sides, 0.06, 0, 0, 0, 0.0);
    cairo_pattern_add_color_stop_rgba(sides, 0.94, 0, 0, 0, 0.0);
    cairo_pattern_add_color_stop_rgba(sides, 1.0, 0, 0, 0, 0.35);
    cairo_set_source(cr, sides);
    cairo_paint(cr);
    cairo_pattern_destroy(sides);
}

void ReelCover(const Sketch& s) {
    cairo_t* cr = s.cr;
    // Drum shadow over the symbols at the top and bottom, inside a chrome frame.
    cairo_rectangle(cr, 0, 0, s.w, s.h * 0.22);
    VerticalGradient(cr, 0, s.h * 0.22, {0, 0, 0, 0.55}, {0, 0, 0, 0});
    cairo_fill(cr);
    cairo_rectangle(cr, 0, s.h * 0.78, s.w, s.h * 0.22);
    VerticalGradient(cr, s.h * 0.78, s.h, {0, 0, 0, 0}, {0, 0, 0, 0.55});
    cairo_fill(cr);
    // With the even-odd rule the area inside both rectangles counts as outside, so one fill paints
    // a 9 px ring and the middle stays open for the symbols. Both rectangles have to be in the
    // same path for this.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    RoundedRect(cr, 0, 0, s.w, s.h, 16);
    RoundedRect(cr, 9, 9, s.w - 18, s.h - 18, 10);
    MetalGradient(cr, Metal::Chrome, 0, s.h);
    cairo_fill(cr);
    RoundedRect(cr, 9, 9, s.w - 18, s.h - 18, 10);
    cairo_set_line_width(cr, 2);
    SetColor(cr, {0, 0, 0, 0.7});
    cairo_stroke(cr);
    // A glass reflection.
    cairo_move_to(cr, 14, 14);
    cairo_line_to(cr, s.w * 0.45, 14);
    cairo_line_to(cr, 14, s.h * 0.4);
    cairo_close_path(cr);
    SetColor(cr, {1, 1, 1, 0.10});
    cairo_fill(cr);
}

void ReelEffect(const Sketch& s) {
    cairo_t* cr = s.cr;
    // The ring is stroked 12 px wide, so 24 px remain outside it for the glow to fade before the
    // sprite's edge.
    double inset = 30;
    auto ring = [&](cairo_t* c) {
        RoundedRect(c, inset, inset, s.w - 2 * inset, s.h - 2 * inset, 18);
        cairo_set_line_width(c, 12);
        cairo_stroke(c);
    };
    // Wide amber first, then a tighter pale glow, then the white core. In another order the amber
    // would tint the brighter layers. The lambda draws on the context Glow passes in, not on cr.
    Glow(cr, 16, Hex("#ffd24a"), ring);
    Glow(cr, 6, Hex("#fff6c8"), ring);
    RoundedRect(cr, inset, inset, s.w - 2 * inset, s.h - 2 * inset, 18);
    cairo_set_line_width(cr, 5);
    SetColor(cr, WHITE);
    cairo_stroke(cr);
}

Rgba LineColor(int n) {
    static const char* COLORS[] = {"#ff2a2a", "#ff2a2a", "#2aa8ff", "#38e05a", "#ffd21f",
                                   "#ff48d8", "#ff8a1f", "#9b6bff", "#1fe0d2", "#e8ff3b"};
    // Out-of-range numbers take the nearest end of the table. Entries 0 and 1 are the same red, so
    // the single centre line matches payline 1, which also runs along the centre.
    return Hex(COLORS[std::clamp(n, 0, 9)]);
}

// path is called three times because each stroke clears it, so it should only add lines and leave
// stroking and widths to this function. A width of 5 gives an 8 px glow, a 5 px line and a 1.75 px
// pale core.
void NeonStroke(cairo_t* cr, Rgba color, double width, const std::function<void(cairo_t*)>& path) {
    Glow(cr, width * 1.6, color.WithAlpha(0.9), [&](cairo_t* c) {
        path(c);
        cairo_set_line_width(c, width * 1.6);
        cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(c);
    });
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    path(cr);
    cairo_set_line_width(cr, width);
    SetColor(cr, color);
    cairo_stroke(cr);
    path(cr);
    cairo_set_line_width(cr, width * 0.35);
    SetColor(cr, color.Lighter(0.7));
    cairo_stroke(cr);
}

void LineBadge(cairo_t* cr, const Fonts& fonts, double x, double y, int n, Rgba color) {
    // The black disc is 2 px larger than the coloured one and shows as a ring. Callers centre it
    // 14 px from the edge, so its radius of 13 leaves 1 px free.
    cairo_arc(cr, x, y, 13, 0, 2 * M_PI);
    SetColor(cr, BLACK);
    cairo_fill(cr);
    cairo_arc(cr, x, y, 11, 0, 2 * M_PI);
    RadialGradient(cr, x - 3, y - 3, 14, color.Lighter(0.5), color.Darker(0.3));
    cairo_fill(cr);
    TextStyle style;
    style.face = Face::Heavy;
    style.size = 15;
    style.fill = WHITE;
    style.outline = 1.2;
    style.outline_color = BLACK;
    Text(cr, fonts, std::to_string(n), x, y, style);
}

void CentreLine(const Sketch& s) {
    Rgba color = LineColor(0);
    double y = s.h / 2;
    NeonStroke(s.cr, color, 5, [&](cairo_t* c) {
        // Starts at 22, exactly where the tip of the left arrowhead ends (14 + 8). The right side
        // mirrors this.
        cairo_move_to(c, 22, y);
        cairo_line_to(c, s.w - 22, y);
    });
    for (double x : {14.0, s.w - 14}) {
        // dir points each head toward the middle: 1 on the left, -1 on the right.
        double dir = x < s.w / 2 ? 1 : -1;
        cairo_move_to(s.cr, x - dir * 6, y - 11);
        cairo_line_to(s.cr, x + dir * 8, y);
        cairo_line_to(s.cr, x - dir * 6, y + 11);
        cairo_close_path(s.cr);
        SetColor(s.cr, color.Lighter(0.3));
        cairo_fill(s.cr);
    }
}

void Payline(const Sketch& s) {
    // Image n shows payline n - 1: rows 0 bottom, 1 centre, 2 top on reels at x = -195, 0, 195.
    static const int ROWS[9][3] = {{1, 1, 1}, {2, 2, 2}, {0, 0, 0}, {2, 1, 0}, {0, 1, 2},
                                   {1, 2, 1}, {1, 0, 1}, {0, 1, 0}, {2, 1, 2}};
    // Has to be 1 to 9, as the pattern "line_{1..9}" supplies, because it picks the row of ROWS
    // directly. std::stoi throws if the variant is not a number.
    int n = std::stoi(s.resource.variant);
    const int* rows = ROWS[n - 1];
    Rgba color = LineColor(n);
    double cx = s.w / 2;
    double cy = s.h / 2;
    // Cairo's y grows downward, so higher rows subtract: row 2 is at cy - 80, row 1 at cy and row
    // 0 at cy + 80.
    auto y_of = [&](int row) { return cy - (row - 1) * 80.0; };
    auto path = [&](cairo_t* c) {
        // The ends take the height of the outer reels, so the line enters and leaves level. Image
        // 4 has rows 2, 1, 0: level at the top, down through the centre, level at the bottom.
        cairo_move_to(c, 26, y_of(rows[0]));
        for (int k = 0; k < 3; ++k)
            cairo_line_to(c, cx + (k - 1) * 195.0, y_of(rows[k]));
        cairo_line_to(c, s.w - 26, y_of(rows[2]));
    };
    NeonStroke(s.cr, color, 5, path);
    // Drawn after the line so the badge, which reaches x = 27, covers the line's end at 26.
    LineBadge(s.cr, s.fonts, 14, y_of(rows[0]), n, color);
    LineBadge(s.cr, s.fonts, s.w - 14, y_of(rows[2]), n, color);
}

void BonusWindow(const Sketch& s) {
    cairo_t* cr = s.cr;
    VerticalGradient3(cr, 0, s.h, Hex("#05081a"), Hex("#1b2a6e"), Hex("#05081a"));
    cairo_paint(cr);
    for (int k = 0; k < 9; ++k) {
        cairo_rectangle(cr, 0, k * s.h / 9, s.w, 1);
        SetColor(cr, {1, 1, 1, 0.05});
        cairo_fill(cr);
    }
}

void BonusCover(const Sketch& s) {
    cairo_t* cr = s.cr;
    cairo_rectangle(cr, 0, 0, s.w, s.h * 0.25);
    VerticalGradient(cr, 0, s.h * 0.25, {0, 0, 0, 0.7}, {0, 0, 0, 0});
    cairo_fill(cr);
    cairo_rectangle(cr, 0, s.h * 0.75, s.w, s.h * 0.25);
    VerticalGradient(cr, s.h * 0.75, s.h, {0, 0, 0, 0}, {0, 0, 0, 0.7});
    cairo_fill(cr);
    // The same ring by even-odd fill as in ReelCover, here 8 px wide, so the wheel shows through
    // the middle.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    RoundedRect(cr, 0, 0, s.w, s.h, 14);
    RoundedRect(cr, 8, 8, s.w - 16, s.h - 16, 9);
    MetalGradient(cr, Metal::Gold, 0, s.h);
    cairo_fill(cr);
    // Pointers at the centre row.
    for (double x : {8.0, s.w - 8}) {
        double dir = x < s.w / 2 ? 1 : -1;
        cairo_move_to(cr, x - dir * 2, s.h / 2 - 12);
        cairo_line_to(cr, x + dir * 14, s.h / 2);
        cairo_line_to(cr, x - dir * 2, s.h / 2 + 12);
        cairo_close_path(cr);
        MetalGradient(cr, Metal::Gold, s.h / 2 - 12, s.h / 2 + 12);
        // Keeps the path so the outline below can trace the same triangle; a plain cairo_fill
        // would clear it.
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.5);
        SetColor(cr, {0.3, 0.15, 0, 1});
        cairo_stroke(cr);
    }
}

void BonusFrame(const Sketch& s) {
    // Chasing bulbs around the wheel: each frame lights every fourth bulb, one step further on.
    cairo_t* cr = s.cr;
    // The variants "00" to "03" parse as decimal 0 to 3. Frame 4 would look like frame 0, so the
    // four frames loop.
    int frame = std::stoi(s.resource.variant);
    double inset = 6;
    double w = s.w - 2 * inset;
    double h = s.h - 2 * inset;
    double perimeter = 2 * (w + h);
    // A multiple of 4, so the lit bulbs stay evenly spaced where the ring closes, nine of them per
    // frame.
    int bulbs = 36;
    for (int k = 0; k < bulbs; ++k) {
        // Distance along the edge, clockwise from the top left, turned into a point by the
        // branches below. With w = 200 and h = 100, bulb 15 has d = 250: 50 px down the right
        // side, at (206, 56).
        double d = perimeter * k / bulbs;
        double x, y;
        if (d < w) {
            x = inset + d;
            y = inset;
        } else if (d < w + h) {
            x = inset + w;
            y = inset + d - w;
        } else if (d < 2 * w + h) {
            x = inset + w - (d - w - h);
            y = inset + h;
        } else {
            x = inset;
            y = inset + h - (d - 2 * w - h);
        }
        // Frame 0 lights bulbs 0, 4, 8 and frame 1 lights 3, 7, 11, so the lights run
        // anticlockwise as the frames advance.
        bool on = (k + frame) % 4 == 0;
        if (on)
            Glow(cr, 6, Hex("#ffe27a"), [&](cairo_t* c) {
                cairo_arc(c, x, y, 5, 0, 2 * M_PI);
                cairo_fill(c);
            });
        cairo_arc(cr, x, y, 4, 0, 2 * M_PI);
        RadialGradient(cr, x - 1, y - 1, 5, on ? WHITE : Hex("#a07830"),
                       on ? Hex("#ffcf33") : Hex("#4a3208"));
        cairo_fill(cr);
    }
}

void VipSlot(const Sketch& s) {
    cairo_t* cr = s.cr;
    RimmedWell(cr, s.w, s.h, 0, 16, 5, 12, Metal::Gold, Hex("#050505"), Hex("#2a1a05"));
}

void VipCard(const Sketch& s) {
    cairo_t* cr = s.cr;
    RimmedWell(cr, s.w, s.h, 1, 10, 4, 8, Metal::Gold, Hex("#2a2a2a"), Hex("#0a0a0a"));
    Sparkles(cr, s.w, s.h, 12, 3, {1, 0.9, 0.5, 0.5}, 3);
    TextStyle style;
    style.face = Face::Display;
    style.size = 22;
    style.metal_fill = true;
    style.metal = Metal::Gold;
    // The word and the track below have fixed positions, and the track ends at y = 81, so the card
    // has to be taller than that.
    Text(cr, s.fonts, "VIP", 108, 22, style);
    // Gauge track under the live gauge.
    RoundedRect(cr, 12, 71, s.w - 24, 10, 5);
    SetColor(cr, {0, 0, 0, 0.8});
    cairo_fill(cr);
}

void VipGaugeSmall(const Sketch& s) {
    cairo_t* cr = s.cr;
    // A corner radius of half the height turns the bar into a capsule that fills the sprite from
    // edge to edge.
    RoundedRect(cr, 0, 0, s.w, s.h, s.h / 2);
    VerticalGradient3(cr, 0, s.h, Hex("#fff27a"), Hex("#f0a800"), Hex("#a86a00"));
    cairo_fill(cr);
}

}  // namespace

// Assigning through operator[] replaces an earlier entry with the same key, so a pattern repeated
// here or in another table sharing the map keeps only its last drawing.
void AddGameScreenArt(std::map<std::string, Drawing>& art) {
    art["Images/pattern"] = Pattern;
    art["Images/bg_top"] = TopBar;
    art["Images/bg_bottom"] = BottomBar;
    art["Images/number_bg"] = NumberBox;
    art["Images/bt_lobby"] = LobbyButton;
    art["Images/bt_ad"] = AdButton;
    art["Images/bt_buy"] = BuyButton;
    for (const char* path :
         {"Images/bt_spin", "Images/bt_spin_on", "Images/bt_spin_auto", "Images/bt_spin_auto_on"})
        art[path] = SpinButton;
    art["Images/bt_bet+"] = BetPlus;
    art["Images/bt_bet+_on"] = BetPlus;
    art["Images/bt_bet-"] = BetMinus;
    art["Images/bt_bet-_on"] = BetMinus;
    art["Images/bt_payout"] = PayoutButton;
    art["Images/bt_payout_on"] = PayoutButton;
    art["Images/reel_{0..2}"] = ReelWindow;
    art["Images/reel_cover"] = ReelCover;
    art["Images/reel_effect"] = ReelEffect;
    // Kept apart from the range below because Payline's table starts at image 1 and has no row for
    // 0.
    art["Images/line_0"] = CentreLine;
    art["Images/line_{1..9}"] = Payline;
    art["Images/reel_bonus"] = BonusWindow;
    art["Images/reel_bonus_cover"] = BonusCover;
    art["Images/bonus_frame/{00..03}"] = BonusFrame;
    art["Images/vip_slot"] = VipSlot;
    art["Images/vip_card"] = VipCard;
    art["Images/vip_bar_s"] = VipGaugeSmall;
}

}  // namespace kestrune::bake
