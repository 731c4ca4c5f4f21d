// The lobby: its backdrop, the animated sign, paging arrows, the top and bottom bar buttons,
// the hourly coin and the spark.
#include <cmath>
#include <functional>

#include "assets/art/art.hpp"

namespace kestrune::bake {
namespace {

// Paints the lobby's sprites and registers them in AddLobbyArt. Most drawings work straight from
// the Sketch's size, and the repeated shapes go through helpers: Arrow draws both paging arrows,
// TopPlate the face of the two top buttons, and BottomButton a plate on which a callback draws the
// icon. SignBoard also reads the sprite's variant as a frame number, so its three sprites play as
// an animation. The drawings share no state and depend only on the order of their own layers.
void LobbyBackdrop(const Sketch& s) {
    cairo_t* cr = s.cr;
    VerticalGradient3(cr, 0, s.h, Hex("#1a0630"), Hex("#4a0f5e"), Hex("#12031f"));
    cairo_paint(cr);
    // Spotlights from the ceiling and a carpet of soft lights.
    for (int k = 0; k < 3; ++k) {
        // Beams at 20%, 50% and 80% of the width, each widening from 40 px at the ceiling to 360
        // px at its foot, where it has faded to nothing.
        double x = s.w * (0.2 + 0.3 * k);
        cairo_move_to(cr, x - 20, 0);
        cairo_line_to(cr, x + 20, 0);
        cairo_line_to(cr, x + 180, s.h * 0.8);
        cairo_line_to(cr, x - 180, s.h * 0.8);
        cairo_close_path(cr);
        VerticalGradient(cr, 0, s.h * 0.8, {1, 0.85, 1, 0.14}, {1, 0.85, 1, 0});
        cairo_fill(cr);
    }
    Dice dice(11);
    for (int k = 0; k < 60; ++k) {
        // One draw per statement keeps their order fixed. Inside a single call's arguments C++
        // would leave that order open, and the lights could differ between compilers.
        double x = dice.Range(0, s.w);
        double y = dice.Range(0, s.h);
        double r = dice.Range(10, 40);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        // Gold, pink and blue in turn, 20 lights of each.
        Rgba tone = k % 3 == 0 ? Hex("#ffcf33") : k % 3 == 1 ? Hex("#ff4fd8") : Hex("#5fd0ff");
        RadialGradient(cr, x, y, r, tone.WithAlpha(dice.Range(0.06, 0.18)), tone.WithAlpha(0));
        cairo_fill(cr);
    }
}

void LobbyTile(const Sketch& s) {
    cairo_t* cr = s.cr;
    // A tile that repeats without seams: a diamond lattice meeting at the edges.
    cairo_set_line_width(cr, 2);
    // The corners lie on the middle of each edge, so they meet the corners of the neighbouring
    // tiles. The half of the line cut off at an edge is drawn by the next tile.
    cairo_move_to(cr, s.w / 2, 0);
    cairo_line_to(cr, s.w, s.h / 2);
    cairo_line_to(cr, s.w / 2, s.h);
    cairo_line_to(cr, 0, s.h / 2);
    cairo_close_path(cr);
    SetColor(cr, {1, 0.8, 0.4, 0.35});
    cairo_stroke(cr);
    Star(cr, s.w / 2, s.h / 2, 5, 1.5, 4);
    SetColor(cr, {1, 0.9, 0.6, 0.6});
    cairo_fill(cr);
}

void SignBoard(const Sketch& s) {
    cairo_t* cr = s.cr;
    // 0 to 2, from the variants "00" to "02". It shifts the bulbs and picks which text turns
    // white.
    int frame = std::stoi(s.resource.variant);
    double x = 10;
    double y = 12;
    double w = s.w - 20;
    double h = s.h - 24;
    Glow(cr, 14, Hex("#ff4fd8").WithAlpha(0.6), [&](cairo_t* c) {
        RoundedRect(c, x, y, w, h, 30);
        cairo_fill(c);
    });
    RoundedRect(cr, x, y, w, h, 30);
    MetalGradient(cr, Metal::Gold, y, y + h);
    cairo_fill(cr);
    RoundedRect(cr, x + 10, y + 10, w - 20, h - 20, 22);
    VerticalGradient(cr, y, y + h, Hex("#2a0640"), Hex("#0c0218"));
    cairo_fill(cr);
    // Chasing bulbs: every third one lit, one step further on each frame.
    int across = 26;
    int down = 5;
    // Shared by the four loops below and raised once per bulb, so the order of the loops sets the
    // numbering: clockwise from the top left. Reordering them would break the chase.
    int index = 0;
    auto bulb = [&](double bx, double by) {
        // Frame 0 lights bulbs 0, 3, 6 and frame 1 lights 2, 5, 8, so the lights move
        // anticlockwise.
        bool on = (index++ + frame) % 3 == 0;
        if (on)
            Glow(cr, 5, Hex("#fff2a8"), [&](cairo_t* c) {
                cairo_arc(c, bx, by, 4.5, 0, 2 * M_PI);
                cairo_fill(c);
            });
        // Centred 5 px in, on the middle of the 10 px gold rim, so a radius of 3.8 stays on the
        // metal.
        cairo_arc(cr, bx, by, 3.8, 0, 2 * M_PI);
        RadialGradient(cr, bx - 1, by - 1, 5, on ? WHITE : Hex("#8a6a2a"),
                       on ? Hex("#ffd24a") : Hex("#3a2a08"));
        cairo_fill(cr);
    };
    // 27 bulbs including both ends. With w = 564 they stand 20 px apart, from x + 22 to x + w -
    // 22.
    for (int k = 0; k <= across; ++k)
        bulb(x + 22 + k * (w - 44) / across, y + 5);
    // Runs from 1 to down and divides by down + 1, which spaces five bulbs evenly and leaves out
    // both corners.
    for (int k = 1; k <= down; ++k)
        bulb(x + w - 5, y + 5 + k * (h - 10) / (down + 1));
    for (int k = across; k >= 0; --k)
        bulb(x + 22 + k * (w - 44) / across, y + h - 5);
    for (int k = down; k >= 1; --k)
        bulb(x + 5, y + 5 + k * (h - 10) / (down + 1));
    TextStyle title;
    title.face = Face::Display;
    title.size = 84;
    title.max_width = w - 80;
    title.metal_fill = true;
    title.metal = Metal::Gold;
    title.outline = 3;
    title.outline_color = Hex("#3a0a2a");
    title.glow = 12;
    // White on frame 1, while the line below turns white on frame 2, so a flash passes from the
    // name to the subtitle.
    title.glow_color = Hex(frame == 1 ? "#ffffff" : "#ff4fd8").WithAlpha(0.8);
    Text(cr, s.fonts, "KESTRUNE", s.w / 2, s.h / 2 - 10, title);
    TextStyle sub;
    sub.face = Face::Heavy;
    sub.size = 20;
    sub.fill = Hex(frame == 2 ? "#ffffff" : "#ffe27a");
    sub.glow = 5;
    sub.glow_color = Hex("#ff4fd8");
    Text(cr, s.fonts, "CLASSIC SLOTS", s.w / 2, s.h / 2 + 40, sub);
}

void Arrow(const Sketch& s, bool next) {
    cairo_t* cr = s.cr;
    double cx = s.w / 2;
    double cy = s.h / 2;
    // Mirrors the x offsets, so one shape serves both directions. The last point, 4 px behind the
    // centre, cuts the notch in the back.
    double dir = next ? 1 : -1;
    auto shape = [&](cairo_t* c) {
        cairo_move_to(c, cx - dir * 16, cy - 42);
        cairo_line_to(c, cx + dir * 22, cy);
        cairo_line_to(c, cx - dir * 16, cy + 42);
        cairo_line_to(c, cx - dir * 4, cy);
        cairo_close_path(c);
    };
    Glow(cr, 6, {0, 0, 0, 0.8}, [&](cairo_t* c) {
        shape(c);
        cairo_fill(c);
    });
    shape(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 4);
    SetColor(cr, Hex("#5a3000"));
    // Stroked before the fill with the path kept. The gold then covers the inner half of the 4 px
    // line and leaves a 2 px outline outside.
    cairo_stroke_preserve(cr);
    MetalGradient(cr, Metal::Gold, cy - 42, cy + 42);
    cairo_fill(cr);
}
// The table stores plain function pointers that take only a Sketch, so the direction needs a small
// function for each arrow.
void PrevArrow(const Sketch& s) {
    Arrow(s, false);
}
void NextArrow(const Sketch& s) {
    Arrow(s, true);
}

void TopPlate(const Sketch& s, Rgba base) {
    cairo_t* cr = s.cr;
    // Reaches s.h - 1 while the plate ends at s.h - 5, so 4 px of shadow show below it.
    RoundedRect(cr, 2, 4, s.w - 4, s.h - 5, 16);
    SetColor(cr, {0, 0, 0, 0.5});
    cairo_fill(cr);
    GlossyPlate(cr, 2, 1, s.w - 4, s.h - 6, 16, base, 3, base.Darker(0.6));
}

void SettingsButton(const Sketch& s) {
    cairo_t* cr = s.cr;
    TopPlate(s, Hex("#4a4f5a"));
    double cx = s.w / 2;
    // The middle of the plate, which runs from 1 to s.h - 5, not of the whole sprite.
    double cy = s.h / 2 - 2;
    // cairo_arc draws a line from the current point if there is one, so a leftover point would add
    // a stray edge to the gear.
    cairo_new_path(cr);
    int teeth = 8;
    for (int k = 0; k < teeth * 2; ++k) {
        // Sixteen arcs of 22.5 degrees alternate between tooth and gap, and the lines cairo adds
        // between them form the flanks. The first runs from -11.25 to 11.25 degrees, so a tooth
        // points straight right.
        double r = k % 2 == 0 ? 19 : 14;
        double a0 = k * M_PI / teeth - M_PI / (teeth * 2);
        double a1 = a0 + M_PI / teeth;
        cairo_arc(cr, cx, cy, r, a0, a1);
    }
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    // Runs against the direction of the teeth, so under the default winding rule the centre
    // cancels out and stays a hole. The new sub-path above keeps a line from joining it to the
    // rim.
    cairo_arc_negative(cr, cx, cy, 6, 2 * M_PI, 0);
    MetalGradient(cr, Metal::Chrome, cy - 19, cy + 19);
    cairo_fill(cr);
}

void VipButton(const Sketch& s) {
    TopPlate(s, Hex("#2a2a2a"));
    TextStyle style;
    style.face = Face::Display;
    style.size = 34;
    style.metal_fill = true;
    style.metal = Metal::Gold;
    style.outline = 1.5;
    Text(s.cr, s.fonts, "VIP", s.w / 2 + 20, s.h / 2 - 1, style);
}

void BottomButton(const Sketch& s, Rgba base,
                  const std::function<void(cairo_t*, double, double)>& icon) {
    cairo_t* cr = s.cr;
    RoundedRect(cr, 4, 6, s.w - 8, s.h - 8, 22);
    SetColor(cr, {0, 0, 0, 0.5});
    cairo_fill(cr);
    GlossyPlate(cr, 4, 2, s.w - 8, s.h - 8, 22, base, 3, base.Darker(0.6));
    // Caption strip; the label is drawn by the game on top of it.
    RoundedRect(cr, 10, s.h - 42, s.w - 20, 30, 12);
    SetColor(cr, {0, 0, 0, 0.45});
    cairo_fill(cr);
    // The icon's centre is fixed at y = 38. The trophy reaches 26 px below that, to 64, so it
    // clears the caption strip when the sprite is at least 106 high.
    icon(cr, s.w / 2, 38);
}

void RankButton(const Sketch& s) {
    BottomButton(s, Hex("#1f6fe0"), [&](cairo_t* cr, double cx, double cy) {
        // A trophy.
        cairo_move_to(cr, cx - 22, cy - 22);
        cairo_line_to(cr, cx + 22, cy - 22);
        cairo_curve_to(cr, cx + 22, cy + 4, cx + 8, cy + 10, cx + 4, cy + 12);
        cairo_line_to(cr, cx + 4, cy + 20);
        cairo_line_to(cr, cx + 14, cy + 26);
        cairo_line_to(cr, cx - 14, cy + 26);
        cairo_line_to(cr, cx - 4, cy + 20);
        cairo_line_to(cr, cx - 4, cy + 12);
        cairo_curve_to(cr, cx - 8, cy + 10, cx - 22, cy + 4, cx - 22, cy - 22);
        cairo_close_path(cr);
        MetalGradient(cr, Metal::Gold, cy - 22, cy + 26);
        // Keeps the cup's path so the brown outline follows the same shape.
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 2);
        SetColor(cr, Hex("#5a3000"));
        cairo_stroke(cr);
        cairo_set_line_width(cr, 4);
        cairo_arc(cr, cx - 22, cy - 10, 9, M_PI / 2, 3 * M_PI / 2);
        MetalGradient(cr, Metal::Gold, cy - 22, cy);
        cairo_stroke(cr);
        // Goes backward from 90 to -90 degrees, through the right side, to mirror the left handle.
        // The gold set for the first handle is still the source.
        cairo_arc_negative(cr, cx + 22, cy - 10, 9, M_PI / 2, -M_PI / 2);
        cairo_stroke(cr);
    });
}

void FreeBonusButton(const Sketch& s) {
    BottomButton(s, Hex("#1fae3c"), [&](cairo_t* cr, double cx, double cy) {
        // A gift box.
        cairo_rectangle(cr, cx - 22, cy - 8, 44, 32);
        VerticalGradient(cr, cy - 8, cy + 24, Hex("#ff4a5a"), Hex("#a0101e"));
        cairo_fill(cr);
        // The lid is 3 px wider than the box on each side and overlaps its top by 2 px, so no gap
        // shows. The ribbon comes after both and crosses them.
        cairo_rectangle(cr, cx - 25, cy - 16, 50, 10);
        VerticalGradient(cr, cy - 16, cy - 6, Hex("#ff6b7a"), Hex("#c8102e"));
        cairo_fill(cr);
        cairo_rectangle(cr, cx - 4, cy - 16, 8, 40);
        MetalGradient(cr, Metal::Gold, cy - 16, cy + 24);
        cairo_fill(cr);
        cairo_set_line_width(cr, 4);
        cairo_move_to(cr, cx, cy - 16);
        // Starts and ends at the knot, so each curve makes a closed-looking loop, rising about 8
        // px above the lid.
        cairo_curve_to(cr, cx - 20, cy - 34, cx - 22, cy - 16, cx, cy - 16);
        cairo_move_to(cr, cx, cy - 16);
        cairo_curve_to(cr, cx + 20, cy - 34, cx + 22, cy - 16, cx, cy - 16);
        SetColor(cr, Hex("#ffcf33"));
        cairo_stroke(cr);
    });
}

void HourlyCoin(const Sketch& s) {
    // The radius comes from the width alone, so the sprite has to be at least as high as it is
    // wide for the coin to fit.
    DrawCoin(s.cr, s.fonts, s.w / 2, s.h / 2, s.w / 2 - 4, "$");
}

void Spark(const Sketch& s) {
    cairo_t* cr = s.cr;
    // Serves as the centre in both directions and as the radius, which assumes a square sprite.
    // The halo reaches zero alpha at that radius, so no hard edge shows.
    double c = s.w / 2;
    cairo_arc(cr, c, c, c, 0, 2 * M_PI);
    RadialGradient(cr, c, c, c, {1, 1, 0.85, 0.9}, {1, 0.8, 0.3, 0});
    cairo_fill(cr);
    Star(cr, c, c, c, c * 0.16, 4);
    SetColor(cr, WHITE);
    cairo_fill(cr);
}

}  // namespace

// As in the other tables, a key is the resource list's own pattern, so the three signboard frames
// share one entry and SignBoard tells them apart.
void AddLobbyArt(std::map<std::string, Drawing>& art) {
    art["Images/bg_1"] = LobbyBackdrop;
    art["Images/bg_3"] = LobbyTile;
    art["Images/signboard/{00..02}"] = SignBoard;
    art["Images/bt_prev"] = PrevArrow;
    art["Images/bt_next"] = NextArrow;
    art["Images/bt_setting"] = SettingsButton;
    art["Images/bt_vip"] = VipButton;
    art["Images/bt_rank"] = RankButton;
    art["Images/bt_freebonus"] = FreeBonusButton;
    art["Images/coin"] = HourlyCoin;
    art["Images/particle"] = Spark;
}

}  // namespace kestrune::bake
