// Win banners: a burst of rays, a ribbon and the win's name in polished letters.
#include <cmath>

#include "assets/art/art.hpp"

namespace kestrune::bake {
namespace {

// Paints the win and bonus banners. A win banner cuts its name out of the sprite's path and looks
// up the wording and ribbon colour in a fixed table, while a bonus banner builds its title from
// the sprite's variant. Both go through DrawBanner, which works from back to front: rays,
// sparkles, ribbon, title, small line. AddBannerArt files the two drawings under their
// resource-list patterns, so a new win needs its name both in a pattern there and in the table.
struct BannerLook {
    // What follows Images/txt_ in the sprite's path; WinBanner searches by it.
    const char* name;
    const char* top;    // small line above
    const char* title;  // the big words
    const char* color;  // ribbon colour
};

// Names are compared whole, so superx5 and superx50 can stand in any order.
constexpr BannerLook LOOKS[] = {
    {"super_triple", "JACKPOT", "SUPER TRIPLE", "#8a1bd6"},
    {"super_double", "JACKPOT", "SUPER DOUBLE", "#8a1bd6"},
    {"superx10", "JACKPOT", "SUPER X10", "#d6431b"},
    {"superx50", "JACKPOT", "SUPER X50", "#1b7ed6"},
    {"superx100", "JACKPOT", "SUPER X100", "#b01bd6"},
    {"superx5", "JACKPOT", "SUPER X5", "#13a34a"},
    {"superx4", "BIG WIN", "SUPER X4", "#13a34a"},
    {"superx3", "BIG WIN", "SUPER X3", "#13a34a"},
    {"superx2", "BIG WIN", "SUPER X2", "#13a34a"},
    {"triple_seven_rwb", "BIG WIN", "RED WHITE BLUE SEVENS", "#1d3f9e"},
    {"triple_seven_red", "BIG WIN", "TRIPLE RED 7", "#c8102e"},
    {"triple_seven_white", "BIG WIN", "TRIPLE WHITE 7", "#6b7a90"},
    {"triple_seven_blue", "BIG WIN", "TRIPLE BLUE 7", "#1d4fb8"},
    {"triple_seven_any", "BIG WIN", "TRIPLE 7", "#c8102e"},
    {"triple_wild", "BIG WIN", "TRIPLE WILD", "#d69a1b"},
    {"triple_cherry", "BIG WIN", "TRIPLE CHERRY", "#c2185b"},
    {"triple_double", "BIG WIN", "TRIPLE DOUBLE", "#117a86"},
    {"red_white_blue", "NICE WIN", "RED WHITE BLUE", "#1d3f9e"},
    {"awesome", "NICE WIN", "AWESOME!", "#e0541b"},
    {"twins", "SAME RESULT", "TWINS!", "#1b7ed6"},
    {"triplets", "SAME RESULT", "TRIPLETS!", "#1b7ed6"},
    {"quadruplets", "SAME RESULT", "QUADRUPLETS!", "#1b7ed6"},
    {"quintuplets", "SAME RESULT", "QUINTUPLETS!", "#1b7ed6"},
    {"sextuplets", "SAME RESULT", "SEXTUPLETS!", "#1b7ed6"},
    {"spinbonus", "WILD ON THE LINE", "SPIN BONUS!", "#d69a1b"},
};

void Burst(cairo_t* cr, double cx, double cy, double radius, Rgba color) {
    // Rays on a flattened circle that fades out before the sprite's edges.
    cairo_save(cr);
    // The fade is set under the same transform as the rays, so both flatten together: a radius of
    // 300 reaches only 90 up and down.
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1, 0.3);
    int rays = 28;
    for (int k = 0; k < rays; ++k) {
        double a0 = k * 2 * M_PI / rays;
        // A ray fills half of its step, which leaves a gap of the same width before the next one.
        double a1 = a0 + M_PI / rays;
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, radius * std::cos(a0), radius * std::sin(a0));
        cairo_line_to(cr, radius * std::cos(a1), radius * std::sin(a1));
        cairo_close_path(cr);
    }
    cairo_pattern_t* fade = cairo_pattern_create_radial(0, 0, 0, 0, 0, radius);
    cairo_pattern_add_color_stop_rgba(fade, 0, color.r, color.g, color.b, 0.95);
    cairo_pattern_add_color_stop_rgba(fade, 0.6, color.r, color.g, color.b, 0.5);
    cairo_pattern_add_color_stop_rgba(fade, 1, color.r, color.g, color.b, 0);
    cairo_set_source(cr, fade);
    // The canvas holds its own reference to the pattern by now, so this one can go before the
    // fill.
    cairo_pattern_destroy(fade);
    cairo_fill(cr);
    cairo_restore(cr);
}

void Ribbon(cairo_t* cr, double x, double y, double w, double h, Rgba color) {
    // Folded ends behind the main band.
    for (int side = 0; side < 2; ++side) {
        double ex = side == 0 ? x - 18 : x + w + 18;
        // The inner edge lies 26 under the main band, which is painted later and hides the join.
        double ix = side == 0 ? x + 26 : x + w - 26;
        cairo_move_to(cr, ix, y + 14);
        cairo_line_to(cr, ex, y + 14);
        cairo_line_to(cr, ex + (side == 0 ? 16 : -16), y + 14 + h / 2);
        cairo_line_to(cr, ex, y + 14 + h);
        cairo_line_to(cr, ix, y + 14 + h);
        cairo_close_path(cr);
        SetColor(cr, color.Darker(0.45));
        cairo_fill(cr);
    }
    // The gold reaches 3 outside the band's box and the coloured face starts 3 inside it, so a rim
    // 6 wide stays visible.
    RoundedRect(cr, x - 3, y - 3, w + 6, h + 6, 14);
    MetalGradient(cr, Metal::Gold, y - 3, y + h + 3);
    cairo_fill(cr);
    RoundedRect(cr, x + 3, y + 3, w - 6, h - 6, 10);
    VerticalGradient3(cr, y, y + h, color.Lighter(0.35), color, color.Darker(0.45));
    cairo_fill(cr);
    RoundedRect(cr, x + 8, y + 6, w - 16, h * 0.36, 8);
    SetColor(cr, {1, 1, 1, 0.22});
    cairo_fill(cr);
}

void DrawBanner(const Sketch& s, const char* top, const std::string& title, Rgba color) {
    cairo_t* cr = s.cr;
    double cx = s.w / 2;
    // At a height of 200 the centre is 108 and the band runs from 58 to 158, which leaves the
    // small line room at 37.
    double cy = s.h / 2 + 8;
    Burst(cr, cx, cy, s.w * 0.5 - 4, Hex("#ffe27a"));
    // The seed comes from the title's length, so a banner repeats exactly on every bake: TWINS!
    // has 6 characters and gives 43.
    Sparkles(cr, s.w, s.h, 24, static_cast<unsigned>(title.size() * 7 + 1), {1, 1, 0.85, 0.9}, 7);
    double band_h = s.h * 0.5;
    Ribbon(cr, 40, cy - band_h / 2, s.w - 80, band_h, color);
    TextStyle big;
    big.face = Face::Display;
    big.size = band_h * 0.86;
    // The band is 80 narrower than the sprite and the title at most 120, so long titles shrink
    // before they reach the band's ends.
    big.max_width = s.w - 120;
    big.metal_fill = true;
    big.metal = Metal::Gold;
    big.outline = 3;
    big.outline_color = Hex("#2a1400");
    big.shadow = 3;
    big.glow = 8;
    big.glow_color = {1, 0.95, 0.6, 0.7};
    Text(cr, s.fonts, title, cx, cy + 2, big);
    TextStyle small;
    small.face = Face::Heavy;
    small.size = 22;
    small.fill = WHITE;
    small.outline = 2.5;
    small.outline_color = color.Darker(0.6);
    small.glow = 5;
    small.glow_color = color.Lighter(0.3);
    // Clear of the ribbon's gold rim, outline and glow included.
    Text(cr, s.fonts, top, cx, cy - band_h / 2 - 21, small);
}

void WinBanner(const Sketch& s) {
    // Only the prefix's length counts here, not its text, so register this drawing for Images/txt_
    // paths alone.
    std::string name = s.resource.path.substr(std::string("Images/txt_").size());
    for (const BannerLook& look : LOOKS)
        if (name == look.name) return DrawBanner(s, look.top, look.title, Hex(look.color));
    // A name without a row still gets a banner, with the raw name as its title.
    DrawBanner(s, "WIN", name, Hex("#8a1bd6"));
}

void BonusBanner(const Sketch& s) {
    DrawBanner(s, "BONUS WHEEL", "BONUS " + s.resource.variant + "X", Hex("#d6431b"));
}

}  // namespace

void AddBannerArt(std::map<std::string, Drawing>& art) {
    for (const char* pattern :
         {"Images/"
          "txt_{super_triple|super_double|superx10|superx50|superx100|superx5|superx4|superx3|"
          "superx2}",
          "Images/"
          "txt_{triple_seven_rwb|triple_seven_red|triple_seven_white|triple_seven_blue|triple_"
          "seven_any}",
          "Images/txt_{triple_wild|triple_cherry|triple_double|red_white_blue|awesome}",
          "Images/txt_{twins|triplets|quadruplets|quintuplets|sextuplets}", "Images/txt_spinbonus"})
        art[pattern] = WinBanner;
    art["Images/txt_bonus{2|3|4|5|6|8|10}x"] = BonusBanner;
}

}  // namespace kestrune::bake
