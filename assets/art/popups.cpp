// Pop-ups and their parts: panels, the shared buttons, the shop, the VIP screens and the daily
// bonus.
#include <algorithm>
#include <cmath>

#include "assets/art/art.hpp"

namespace kestrune::bake {

// Paints the pop-up panels, buttons, coins, shop parts, VIP badges and daily bonus pieces, and
// gathers the art of all groups into one table. A drawing takes its size from the sketch and
// layers shapes from back to front; those that serve a numbered series read their number from the
// resource's variant, and the coloured buttons read their colour from the path. AddPopupArt ties
// drawings to patterns, so the ranges written there decide which numbers a drawing must handle.
// ButtonColor and DrawCoin are shared with other art, and a colour name that ButtonColor does not
// know comes out blue.
Rgba ButtonColor(std::string_view name) {
    if (name == "green") return Hex("#1fae3c");
    if (name == "gray") return Hex("#6b6f78");
    if (name == "red") return Hex("#d6283a");
    if (name == "gold") return Hex("#e0a21b");
    if (name == "purple") return Hex("#7a2fd0");
    return Hex("#1f6fe0");
}

// Stacks a shifted shadow, a gold disc, a shaded face at 0.8 of the radius and an optional mark.
// The canvas state is saved around it, so a caller's line width and colour survive. An empty mark
// leaves the face blank for callers that letter it themselves.
void DrawCoin(cairo_t* cr, const Fonts& fonts, double cx, double cy, double radius,
              std::string_view mark) {
    cairo_save(cr);
    cairo_arc(cr, cx + 1, cy + 2, radius, 0, 2 * M_PI);
    SetColor(cr, {0, 0, 0, 0.45});
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    MetalGradient(cr, Metal::Gold, cy - radius, cy + radius);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, radius * 0.8, 0, 2 * M_PI);
    // The gradient's centre sits up and to the left of the coin's, so the light seems to come from
    // there.
    RadialGradient(cr, cx - radius * 0.3, cy - radius * 0.3, radius * 1.2, Hex("#fff0a0"),
                   Hex("#c88a10"));
    cairo_fill(cr);
    // Filling clears the path, so the face's circle is traced again for its edge.
    cairo_arc(cr, cx, cy, radius * 0.8, 0, 2 * M_PI);
    // The floor keeps the edge visible on small coins: a radius of 10 would give 0.5 and gets 1,
    // while 24 gives 1.2.
    cairo_set_line_width(cr, std::max(1.0, radius * 0.05));
    SetColor(cr, Hex("#8a5606"));
    cairo_stroke(cr);
    if (!mark.empty()) {
        TextStyle style;
        style.face = Face::Display;
        style.size = radius * 1.15;
        style.fill = Hex("#b87a0a");
        style.outline = std::max(0.6, radius * 0.04);
        style.outline_color = Hex("#fff6c8");
        Text(cr, fonts, mark, cx, cy, style);
    }
    cairo_restore(cr);
}

namespace {

// Three nested plates share the body of every panel: 8 of gold, then 4 of trim, then the shaded
// body. The corner radii shrink with the insets, 40, 33 and 30, so the rims keep a nearly even
// width round the corners.
void Panel(const Sketch& s, Rgba body, Rgba trim) {
    cairo_t* cr = s.cr;
    RoundedRect(cr, 0, 0, s.w, s.h, 40);
    MetalGradient(cr, Metal::Gold, 0, s.h);
    cairo_fill(cr);
    RoundedRect(cr, 8, 8, s.w - 16, s.h - 16, 33);
    SetColor(cr, trim);
    cairo_fill(cr);
    RoundedRect(cr, 12, 12, s.w - 24, s.h - 24, 30);
    VerticalGradient(cr, 12, s.h - 12, body.Lighter(0.12), body.Darker(0.3));
    cairo_fill(cr);
}
void Popup(const Sketch& s) {
    Panel(s, Hex("#3a1660"), Hex("#1a0530"));
}
void PaytablePanel(const Sketch& s) {
    Panel(s, Hex("#1a1030"), Hex("#0a0418"));
}
void DailyPanel(const Sketch& s) {
    Panel(s, Hex("#0f3a7a"), Hex("#051a40"));
}

// Sliced buttons: plain glossy plates in the shared colours; captions come from the game.
Rgba ColorOf(const Sketch& s) {
    const std::string& path = s.resource.path;
    // The first name found anywhere in the path wins, so Images/bt_gray_small is gray. Gold and
    // purple are not looked for; a path with none of these four names falls through to blue.
    for (const char* name : {"green", "gray", "red", "blue"})
        if (path.find(name) != std::string::npos) return ButtonColor(name);
    return ButtonColor("blue");
}

void PlateButton(const Sketch& s) {
    cairo_t* cr = s.cr;
    Rgba base = ColorOf(s);
    // Low buttons get a radius in step with their height, 22.8 at 60, and from about 74 up it
    // stays at 28.
    double radius = std::min(28.0, s.h * 0.38);
    RoundedRect(cr, 1, 3, s.w - 2, s.h - 3, radius);
    SetColor(cr, {0, 0, 0, 0.5});
    cairo_fill(cr);
    // The plate stops 3 above the bottom edge while the shadow runs down to it, so a dark strip
    // shows below the button.
    GlossyPlate(cr, 1, 1, s.w - 2, s.h - 4, radius, base, 3, base.Darker(0.6));
}

void RectButton(const Sketch& s) {
    cairo_t* cr = s.cr;
    // The whole path is compared, because the coloured variants begin with the same text. The
    // plain one takes a gold rim, a dark body and a fainter highlight, and skips the colour
    // lookup.
    bool plain = s.resource.path == "Images/bt_rect";
    Rgba base = plain ? Hex("#2a1a4a") : ColorOf(s);
    RoundedRect(cr, 0, 0, s.w, s.h, 16);
    MetalGradient(cr, plain ? Metal::Gold : Metal::Chrome, 0, s.h);
    cairo_fill(cr);
    RoundedRect(cr, 4, 4, s.w - 8, s.h - 8, 13);
    VerticalGradient3(cr, 4, s.h - 4, base.Lighter(0.3), base, base.Darker(0.35));
    cairo_fill(cr);
    RoundedRect(cr, 7, 6, s.w - 14, (s.h - 12) * 0.42, 10);
    SetColor(cr, {1, 1, 1, plain ? 0.08 : 0.22});
    cairo_fill(cr);
}

void CloseButton(const Sketch& s) {
    cairo_t* cr = s.cr;
    double c = s.w / 2;
    // The width sets both axes, so the sprite should be square. The 4 held back leave room for the
    // shadow, which is shifted 2 down.
    double r = c - 4;
    cairo_arc(cr, c + 1, c + 2, r, 0, 2 * M_PI);
    SetColor(cr, {0, 0, 0, 0.5});
    cairo_fill(cr);
    cairo_arc(cr, c, c, r, 0, 2 * M_PI);
    MetalGradient(cr, Metal::Gold, c - r, c + r);
    cairo_fill(cr);
    cairo_arc(cr, c, c, r - 5, 0, 2 * M_PI);
    RadialGradient(cr, c - 6, c - 8, r * 1.2, Hex("#ff6b6b"), Hex("#8a0010"));
    cairo_fill(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 7);
    SetColor(cr, WHITE);
    // The cross spans 0.38 of the radius each way: a sprite 64 wide has a radius of 28 and arms
    // reaching about 10.6.
    double d = r * 0.38;
    cairo_move_to(cr, c - d, c - d);
    cairo_line_to(cr, c + d, c + d);
    cairo_move_to(cr, c + d, c - d);
    cairo_line_to(cr, c - d, c + d);
    cairo_stroke(cr);
}

// The keyboard's focus: a glowing gold ring laid over the focused button, clear inside so the
// button and its caption show through.
void FocusRing(const Sketch& s) {
    cairo_t* cr = s.cr;
    // Half of the glow's line, 3, and its blur radius, 6, add up to 9, which fits in this border.
    constexpr double inset = 10;
    // Low buttons get fully round ends: a height of 60 gives 20, half of the inner height, while
    // 100 would give 40 and is held at 30.
    const double radius = std::min(30.0, (s.h - 2 * inset) / 2);
    // The shape is stroked and not filled, so the halo follows the line and the middle stays
    // clear.
    auto ring = [&](cairo_t* c) {
        RoundedRect(c, inset, inset, s.w - 2 * inset, s.h - 2 * inset, radius);
        cairo_set_line_width(c, 6);
        cairo_stroke(c);
    };
    Glow(cr, 6, Hex("#ffd84a"), ring);
    RoundedRect(cr, inset, inset, s.w - 2 * inset, s.h - 2 * inset, radius);
    cairo_set_line_width(cr, 5);
    MetalGradient(cr, Metal::Gold, inset, s.h - inset);
    cairo_stroke(cr);
    // The thin pale line runs along the middle of the gold one and reads as a shine; each stroke
    // clears the path, hence the new outline.
    RoundedRect(cr, inset, inset, s.w - 2 * inset, s.h - 2 * inset, radius);
    cairo_set_line_width(cr, 1.5);
    SetColor(cr, {1, 1, 0.85, 0.9});
    cairo_stroke(cr);
}

void InfoButton(const Sketch& s) {
    cairo_t* cr = s.cr;
    double c = s.w / 2;
    // As with the close button, the width sets both axes, so a square sprite is expected.
    double r = c - 4;
    cairo_arc(cr, c, c, r, 0, 2 * M_PI);
    MetalGradient(cr, Metal::Chrome, c - r, c + r);
    cairo_fill(cr);
    cairo_arc(cr, c, c, r - 5, 0, 2 * M_PI);
    RadialGradient(cr, c - 6, c - 8, r * 1.2, Hex("#6bb0ff"), Hex("#0c3a8a"));
    cairo_fill(cr);
    TextStyle style;
    style.face = Face::Display;
    style.size = r * 1.35;
    style.fill = WHITE;
    style.outline = 1.5;
    style.outline_color = Hex("#0c2a6a");
    Text(cr, s.fonts, "i", c, c, style);
}

void RatingStar(const Sketch& s) {
    cairo_t* cr = s.cr;
    Star(cr, s.w / 2, s.h / 2 + 2, s.w / 2 - 3, s.w / 4.6, 5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 3);
    SetColor(cr, Hex("#7a4a00"));
    // The path is kept for the fill, which covers the inner half of the line and leaves 1.5 of
    // dark outline outside the star.
    cairo_stroke_preserve(cr);
    MetalGradient(cr, Metal::Gold, 0, s.h);
    cairo_fill(cr);
}

void TitlePlate(const Sketch& s) {
    cairo_t* cr = s.cr;
    // A ribbon plate with folded ends inside the slice borders.
    cairo_move_to(cr, 0, 14);
    cairo_line_to(cr, 40, 14);
    cairo_line_to(cr, 40, s.h - 6);
    cairo_line_to(cr, 0, s.h - 6);
    // The notch lies halfway between the end's top at 14 and its bottom at the height less 6; for
    // a height of 80 that is 44.
    cairo_line_to(cr, 14, (s.h + 8) / 2);
    cairo_close_path(cr);
    cairo_move_to(cr, s.w, 14);
    cairo_line_to(cr, s.w - 40, 14);
    cairo_line_to(cr, s.w - 40, s.h - 6);
    cairo_line_to(cr, s.w, s.h - 6);
    cairo_line_to(cr, s.w - 14, (s.h + 8) / 2);
    cairo_close_path(cr);
    SetColor(cr, Hex("#7a0a1a"));
    cairo_fill(cr);
    // The plate starts at 22 and the folded ends reach in to 40, so it must come after them to
    // cover their inner edges.
    RoundedRect(cr, 22, 2, s.w - 44, s.h - 12, 14);
    MetalGradient(cr, Metal::Gold, 2, s.h - 10);
    cairo_fill(cr);
    RoundedRect(cr, 27, 7, s.w - 54, s.h - 22, 10);
    VerticalGradient3(cr, 7, s.h - 15, Hex("#ff4a5a"), Hex("#c8102e"), Hex("#6a0010"));
    cairo_fill(cr);
    RoundedRect(cr, 32, 10, s.w - 64, (s.h - 22) * 0.4, 8);
    SetColor(cr, {1, 1, 1, 0.25});
    cairo_fill(cr);
}

void ShopRow(const Sketch& s) {
    cairo_t* cr = s.cr;
    RimmedWell(cr, s.w, s.h, 0, 18, 3, 15, Metal::Gold, Hex("#4a2a7a"), Hex("#1e0a3a"));
}

void ShopBuy(const Sketch& s) {
    cairo_t* cr = s.cr;
    // The green repeats the value of ButtonColor's green, so a change to the shared colour has to
    // be made here too.
    GlossyPlate(cr, 1, 1, s.w - 2, s.h - 2, 22, Hex("#1fae3c"), 3, Hex("#0b3d14"));
}

void Tag(const Sketch& s, const char* word, Rgba color) {
    cairo_t* cr = s.cr;
    cairo_move_to(cr, 4, 4);
    cairo_line_to(cr, s.w - 4, 4);
    // The right edge is notched 8 deep, which gives the tag its ribbon end.
    cairo_line_to(cr, s.w - 12, s.h / 2);
    cairo_line_to(cr, s.w - 4, s.h - 4);
    cairo_line_to(cr, 4, s.h - 4);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 3);
    SetColor(cr, color.Darker(0.6));
    cairo_stroke_preserve(cr);
    VerticalGradient(cr, 4, s.h - 4, color.Lighter(0.3), color.Darker(0.2));
    cairo_fill(cr);
    TextStyle style;
    style.face = Face::Display;
    style.size = s.h * 0.6;
    style.max_width = s.w - 22;
    style.fill = WHITE;
    style.outline = 1.4;
    style.outline_color = color.Darker(0.7);
    // The body between the left edge at 4 and the notch is centred 4 left of the sprite's middle,
    // and the word follows it.
    Text(cr, s.fonts, word, s.w / 2 - 4, s.h / 2, style);
}
void HotTag(const Sketch& s) {
    Tag(s, "HOT", Hex("#e0341b"));
}
void BestTag(const Sketch& s) {
    Tag(s, "BEST", Hex("#1f8ae0"));
}

void MultiplierColumn(const Sketch& s) {
    cairo_t* cr = s.cr;
    RoundedRect(cr, 2, 2, s.w - 4, s.h - 4, 18);
    // Both ends of the gradient are translucent, so whatever the column is laid over still shows
    // through.
    VerticalGradient(cr, 0, s.h, Hex("#ffcf33").WithAlpha(0.28), Hex("#ffcf33").WithAlpha(0.12));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.5);
    SetColor(cr, Hex("#ffd24a").WithAlpha(0.8));
    cairo_stroke(cr);
}

// Builds the pile from the bottom up, so each flattened coin overlaps the one below, then stands a
// smaller upright coin on top. With a radius of 14 the coins are 4.48 apart, and above three of
// them the upright one is centred about 21 over the base.
void CoinStack(cairo_t* cr, const Fonts& fonts, double cx, double base_y, int coins, double r) {
    for (int k = 0; k < coins; ++k) {
        double y = base_y - k * r * 0.32;
        cairo_save(cr);
        cairo_translate(cr, cx, y);
        cairo_scale(cr, 1, 0.38);
        cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
        MetalGradient(cr, Metal::Gold, -r, r);
        cairo_fill(cr);
        cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
        // The path outlives the restore, so the outline keeps its flattened shape while the line
        // is drawn at an even width, not squashed with it.
        cairo_restore(cr);
        cairo_set_line_width(cr, 1);
        SetColor(cr, Hex("#7a4a00"));
        cairo_stroke(cr);
    }
    DrawCoin(cr, fonts, cx, base_y - coins * r * 0.32 - r * 0.55, r * 0.75, "$");
}

void ShopCoins(const Sketch& s) {
    // Packs 1 to 6: a coin, then stacks that grow. Narrow enough to stay clear of the row's
    // amount, whose first digit stands just right of the picture.
    cairo_t* cr = s.cr;
    // The pack number less one picks a row of the table, so the variant must be a number from 1 to
    // 6; a variant that is not a number makes stoi throw.
    int pack = std::stoi(s.resource.variant);
    // Coins in the left, middle and right stack of each pack; pack 3 has 2, 3 and 1. A zero leaves
    // that place empty, without even the upright coin.
    const int stacks[6][3] = {{0, 1, 0}, {1, 2, 0}, {2, 3, 1}, {3, 4, 2}, {4, 5, 3}, {5, 6, 5}};
    const double xs[3] = {s.w * 0.3, s.w * 0.5, s.w * 0.7};
    double r = 14;
    // The middle stack comes last so that it overlaps its neighbours, whose bases sit 4 higher and
    // look further back.
    for (int k : {0, 2, 1}) {
        int coins = stacks[pack - 1][k];
        if (coins == 0) continue;
        CoinStack(cr, s.fonts, xs[k], s.h - 10 - (k == 1 ? 0 : 4), coins, r);
    }
    // Pack 1 gets a larger coin in the centre, painted after its single stack and so in front of
    // it.
    if (pack == 1) DrawCoin(cr, s.fonts, s.w / 2, s.h / 2, 24, "$");
}

void BonusCoins(const Sketch& s) {
    // Radii follow the height and positions the width; the upper right coin is painted second and
    // overlaps the other.
    DrawCoin(s.cr, s.fonts, s.w * 0.4, s.h * 0.58, s.h * 0.34, "$");
    DrawCoin(s.cr, s.fonts, s.w * 0.62, s.h * 0.4, s.h * 0.3, "$");
}

void FreeCoins(const Sketch& s) {
    cairo_t* cr = s.cr;
    DrawCoin(cr, s.fonts, s.w * 0.42, s.h * 0.55, s.h * 0.36, "$");
    // A play sign: coins for a video.
    double cx = s.w * 0.74;
    double cy = s.h * 0.32;
    cairo_arc(cr, cx, cy, 11, 0, 2 * M_PI);
    SetColor(cr, WHITE);
    cairo_fill(cr);
    // The triangle reaches 6 to the right but 4 to the left, because its weight lies near the flat
    // side and would look off centre otherwise.
    cairo_move_to(cr, cx - 4, cy - 6);
    cairo_line_to(cr, cx + 6, cy);
    cairo_line_to(cr, cx - 4, cy + 6);
    cairo_close_path(cr);
    SetColor(cr, Hex("#d6283a"));
    cairo_fill(cr);
}

Rgba RankColor(int rank) {
    static const char* COLORS[] = {"#8a8f99", "#1fbf6a", "#e0233a", "#2a5fe0",
                                   "#f0b020", "#9b4fe0", "#b8f0ff", "#ffd24a"};
    // Ranks outside 0 to 7 take the nearest end's colour. A longer list needs the upper limit
    // raised with it.
    return Hex(COLORS[std::clamp(rank, 0, 7)]);
}

void RankBadge(const Sketch& s) {
    // Ranks 0 to 6 are gems named by the VIP table; 7 is the crown shown past the top rank.
    cairo_t* cr = s.cr;
    int rank = std::stoi(s.resource.variant);
    Rgba tone = RankColor(rank);
    double c = s.w / 2;
    double r = c - 3;
    cairo_arc(cr, c, c, r, 0, 2 * M_PI);
    MetalGradient(cr, rank == 0 ? Metal::Chrome : Metal::Gold, c - r, c + r);
    cairo_fill(cr);
    cairo_arc(cr, c, c, r - 4, 0, 2 * M_PI);
    RadialGradient(cr, c, c - 6, r, tone.Lighter(0.2), tone.Darker(0.55));
    cairo_fill(cr);
    // The crown and the rank 0 lettering return early, so the gem and its pips below are reached
    // by ranks 1 to 6 only.
    if (rank == 7) {
        cairo_move_to(cr, c - 15, c + 9);
        cairo_line_to(cr, c - 17, c - 9);
        cairo_line_to(cr, c - 7, c - 1);
        cairo_line_to(cr, c, c - 14);
        cairo_line_to(cr, c + 7, c - 1);
        cairo_line_to(cr, c + 17, c - 9);
        cairo_line_to(cr, c + 15, c + 9);
        cairo_close_path(cr);
        MetalGradient(cr, Metal::Gold, c - 14, c + 9);
        cairo_fill(cr);
        return;
    }
    if (rank == 0) {
        TextStyle style;
        style.face = Face::Display;
        style.size = r * 0.8;
        style.fill = WHITE;
        style.outline = 1.2;
        style.outline_color = BLACK;
        Text(cr, s.fonts, "VIP", c, c, style);
        return;
    }
    // A cut gem with rank pips under it.
    double gw = r * 1.15;
    double gh = r * 0.95;
    // The gem runs from 0.55 of its height above the centre to 0.45 below, which leaves room for
    // the pips at 0.66 of the badge's radius.
    double top = c - gh * 0.55;
    double girdle = c - gh * 0.15;
    double tip = c + gh * 0.45;
    DiamondPath(cr, c, top, gw, girdle, tip);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 2);
    SetColor(cr, BLACK.WithAlpha(0.7));
    cairo_stroke_preserve(cr);
    VerticalGradient(cr, top, tip, tone.Lighter(0.7), tone.Darker(0.1));
    cairo_fill(cr);
    // The highlight's upper corners use the same 0.3 of the width as the table in DiamondPath;
    // change both together or the shine leaves the gem's edge.
    cairo_move_to(cr, c - gw * 0.3, top);
    cairo_line_to(cr, c + gw * 0.3, top);
    cairo_line_to(cr, c, girdle);
    cairo_close_path(cr);
    SetColor(cr, {1, 1, 1, 0.45});
    cairo_fill(cr);
    for (int k = 0; k < rank; ++k) {
        // Pips are 6 apart and centred as a row: rank 4 puts them at -9, -3, 3 and 9. Dividing by
        // 2.0 matters, as whole-number division would shift even ranks by half a step.
        double x = c + (k - (rank - 1) / 2.0) * 6;
        cairo_arc(cr, x, c + r * 0.66, 2, 0, 2 * M_PI);
        SetColor(cr, Hex("#fff2a8"));
        cairo_fill(cr);
    }
}

void VipIcon(const Sketch& s) {
    cairo_t* cr = s.cr;
    double c = s.w / 2;
    Star(cr, c, c + 2, c - 2, c * 0.5, 5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The outline is 4 percent of the width, but never below 1.5, so it holds up on small icons.
    cairo_set_line_width(cr, std::max(1.5, s.w * 0.04));
    SetColor(cr, Hex("#5a3000"));
    cairo_stroke_preserve(cr);
    MetalGradient(cr, Metal::Gold, 0, s.h);
    cairo_fill(cr);
    TextStyle style;
    style.face = Face::Display;
    style.size = s.w * 0.3;
    style.fill = Hex("#7a1020");
    Text(cr, s.fonts, "VIP", c, c + s.w * 0.06, style);
}

// Shared by the VIP and daily titles, which differ in word and halo colour. The cushion comes
// first, then the sparkles, and the word last so that nothing covers its letters.
void WordTitle(const Sketch& s, const char* word, Rgba glow) {
    TextStyle style;
    style.face = Face::Display;
    // Grows with the sprite up to 92, which is reached at a height of about 112; the width limit
    // below can still shrink a long word.
    style.size = std::min(s.h * 0.82, 92.0);
    style.max_width = s.w - 30;
    style.metal_fill = true;
    style.metal = Metal::Gold;
    style.outline = 3;
    style.outline_color = Hex("#3a1a00");
    style.shadow = 3;
    style.glow = 10;
    style.glow_color = glow;
    // A soft dark cushion behind the word: titles sit over busy art (the lobby's sign, a panel).
    Glow(s.cr, 14, {0, 0, 0, 0.8}, [&](cairo_t* c) {
        // A corner radius of half the height turns the cushion into a pill.
        RoundedRect(c, 24, 14, s.w - 48, s.h - 28, (s.h - 28) / 2);
        cairo_fill(c);
    });
    Sparkles(s.cr, s.w, s.h, 14, static_cast<unsigned>(s.w), {1, 1, 0.85, 0.9}, 6);
    Text(s.cr, s.fonts, word, s.w / 2, s.h / 2 + 2, style);
}
void VipTitle(const Sketch& s) {
    WordTitle(s, "VIP CLUB", Hex("#ff4fd8").WithAlpha(0.8));
}
void DailyTitle(const Sketch& s) {
    WordTitle(s, "DAILY BONUS", Hex("#5fd0ff").WithAlpha(0.8));
}

void VipBar(const Sketch& s) {
    cairo_t* cr = s.cr;
    RoundedRect(cr, 0, 0, s.w, s.h, s.h / 2);
    VerticalGradient3(cr, 0, s.h, Hex("#fff27a"), Hex("#f0a800"), Hex("#8a5a00"));
    cairo_fill(cr);
    RoundedRect(cr, 6, 3, s.w - 12, s.h * 0.35, s.h * 0.2);
    SetColor(cr, {1, 1, 1, 0.4});
    cairo_fill(cr);
}

void VipLine(const Sketch& s) {
    cairo_t* cr = s.cr;
    // Opaque in the middle and clear at both ends, so the line fades out sideways without a hard
    // stop.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, s.w, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.8, 0.25, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 0.85, 0.35, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.8, 0.25, 0);
    cairo_rectangle(cr, 0, s.h / 2 - 1.5, s.w, 3);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void DailyTop(const Sketch& s) {
    cairo_t* cr = s.cr;
    // A golden crest with wings of rays behind the title.
    for (int k = 0; k < 18; ++k) {
        // Angles from half a turn to a full one point upwards, since y grows downwards. Rays start
        // every 10 degrees and are 5 wide, so the gaps match them.
        double a0 = M_PI + k * M_PI / 18;
        double a1 = a0 + M_PI / 36;
        cairo_move_to(cr, s.w / 2, s.h);
        cairo_line_to(cr, s.w / 2 + 400 * std::cos(a0), s.h + 200 * std::sin(a0));
        cairo_line_to(cr, s.w / 2 + 400 * std::cos(a1), s.h + 200 * std::sin(a1));
        cairo_close_path(cr);
    }
    // The rays form one path and share this one fill, whose glow is centred at their common foot
    // and is gone at half the sprite's width.
    RadialGradient(cr, s.w / 2, s.h, s.w * 0.5, Hex("#ffe27a").WithAlpha(0.7),
                   Hex("#ffe27a").WithAlpha(0));
    cairo_fill(cr);
    Sparkles(cr, s.w, s.h, 20, 5, {1, 1, 0.85, 0.9}, 6);
}

void DayToken(const Sketch& s) {
    cairo_t* cr = s.cr;
    int day = std::stoi(s.resource.variant);
    double c = s.w / 2;
    // The empty mark keeps the face blank, because the day's number is lettered below at a fixed
    // size, in the same colours DrawCoin uses for a mark.
    DrawCoin(cr, s.fonts, c, c - 4, c - 10, "");
    TextStyle style;
    style.face = Face::Display;
    style.size = 46;
    style.fill = Hex("#b87a0a");
    style.outline = 1.5;
    style.outline_color = Hex("#fff6c8");
    Text(cr, s.fonts, "x" + std::to_string(day), c, c - 6, style);
}

void DayPlate(const Sketch& s) {
    cairo_t* cr = s.cr;
    // Each radius is half the height of its own plate, so rim and well both end in half circles:
    // at a height of 40 they are 38 and 32 high, with radii 19 and 16.
    RimmedWell(cr, s.w, s.h, 1, s.h / 2 - 1, 4, s.h / 2 - 4, Metal::Gold, Hex("#2a5fe0"),
               Hex("#0c2a7a"));
}

void DailyIcon(const Sketch& s) {
    cairo_t* cr = s.cr;
    // 1 is a single coin and 2 a pair; any other number takes the VIP branch, which the registered
    // range uses for 3.
    int which = std::stoi(s.resource.variant);
    if (which == 1) {
        DrawCoin(cr, s.fonts, s.w / 2, s.h / 2, s.h / 2 - 4, "$");
    } else if (which == 2) {
        DrawCoin(cr, s.fonts, s.w * 0.38, s.h * 0.56, s.h * 0.36, "$");
        DrawCoin(cr, s.fonts, s.w * 0.62, s.h * 0.44, s.h * 0.36, "$");
    } else {
        // VIP bonus: a coin wearing the VIP star.
        DrawCoin(cr, s.fonts, s.w * 0.42, s.h * 0.55, s.h * 0.38, "$");
        Star(cr, s.w * 0.7, s.h * 0.34, s.h * 0.3, s.h * 0.14, 5);
        cairo_set_line_width(cr, 2);
        SetColor(cr, Hex("#5a3000"));
        cairo_stroke_preserve(cr);
        // The gradient ends at the star's lowest reach, its centre at 0.34 of the height plus a
        // radius of 0.3.
        VerticalGradient(cr, 0, s.h * 0.64, Hex("#ff8aff"), Hex("#9b2fd0"));
        cairo_fill(cr);
    }
}

void DailyTotal(const Sketch& s) {
    cairo_t* cr = s.cr;
    RimmedWell(cr, s.w, s.h, 0, 26, 6, 21, Metal::Gold, Hex("#1a0a30"), Hex("#05020c"));
    // A thin translucent gold rule just below the middle divides the panel into an upper and a
    // lower part.
    cairo_rectangle(cr, 30, s.h / 2 + 14, s.w - 60, 1.5);
    SetColor(cr, {1, 0.85, 0.35, 0.5});
    cairo_fill(cr);
}

void DailyLight(const Sketch& s) {
    // Glints travelling round the total panel.
    cairo_t* cr = s.cr;
    // The variant is zero-padded, and stoi reads 02 as 2.
    int frame = std::stoi(s.resource.variant);
    // Seeding by frame gives each one its own glint sizes, yet the same ones on every bake.
    Dice dice(static_cast<unsigned>(41 + frame));
    for (int k = 0; k < 9; ++k) {
        // Each frame moves the glints on by a quarter of the gap between two of them. On a sprite
        // 208 wide the gap is 20, so glint 3 in frame 2 stands at 14 + 70 = 84.
        double t = (k + frame * 0.25) / 9.0;
        double x = 14 + t * (s.w - 28);
        // Even glints run along the top edge and odd ones along the bottom.
        double y = k % 2 == 0 ? 8 : s.h - 8;
        double size = dice.Range(7, 13);
        Glow(cr, 5, Hex("#fff2a8"), [&](cairo_t* c) {
            Star(c, x, y, size, size * 0.2, 4);
            cairo_fill(c);
        });
        Star(cr, x, y, size, size * 0.16, 4);
        SetColor(cr, WHITE);
        cairo_fill(cr);
    }
}

}  // namespace

// The braces stay in the keys as written, and the numbers in them bound what the drawings receive.
// Widening the coin range, for example, needs another row in the table of ShopCoins first. Button
// paths must also keep their colour word, since ColorOf reads it from there.
void AddPopupArt(std::map<std::string, Drawing>& art) {
    art["Images/popup"] = Popup;
    art["Images/popup_paytable"] = PaytablePanel;
    art["Images/popup_daily"] = DailyPanel;
    for (const char* path :
         {"Images/bt_blue", "Images/bt_green", "Images/bt_gray", "Images/bt_gray_small"})
        art[path] = PlateButton;
    for (const char* path : {"Images/bt_rect", "Images/bt_rect_blue", "Images/bt_rect_gray",
                             "Images/bt_rect_green", "Images/bt_rect_red"})
        art[path] = RectButton;
    art["Images/bt_close"] = CloseButton;
    art["Images/focus_ring"] = FocusRing;
    art["Images/bt_i"] = InfoButton;
    art["Images/star"] = RatingStar;
    art["Images/shop_title"] = TitlePlate;
    art["Images/shop_list"] = ShopRow;
    art["Images/shop_buy"] = ShopBuy;
    art["Images/shop_hot"] = HotTag;
    art["Images/shop_best"] = BestTag;
    art["Images/shop_multiplier"] = MultiplierColumn;
    art["Images/shop_bonuscoins"] = BonusCoins;
    art["Images/shop_freecoins"] = FreeCoins;
    art["Images/coin_{1..6}"] = ShopCoins;
    art["Images/vip_{0..7}"] = RankBadge;
    art["Images/vip_icon"] = VipIcon;
    art["Images/vip_title"] = VipTitle;
    art["Images/vip_bar"] = VipBar;
    art["Images/vip_line"] = VipLine;
    art["Images/popup_daily_top"] = DailyTop;
    art["Images/daily_title"] = DailyTitle;
    art["Images/dailyx{1..5}"] = DayToken;
    art["Images/daily_day_bg"] = DayPlate;
    art["Images/daily_coin{1..3}"] = DailyIcon;
    art["Images/daily_coin_bg"] = DailyTotal;
    art["Images/daily_coin_light/{00..03}"] = DailyLight;
}

// Builds a fresh table on each call and hands it over by value. The groups assign into the same
// map, so if two of them used one pattern, the later call would replace the earlier drawing
// without notice.
std::map<std::string, Drawing> AllArt() {
    std::map<std::string, Drawing> art;
    AddGameScreenArt(art);
    AddMachineArt(art);
    AddBannerArt(art);
    AddLobbyArt(art);
    AddPopupArt(art);
    AddEmblemArt(art);
    return art;
}

}  // namespace kestrune::bake
