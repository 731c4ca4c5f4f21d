#include "tools/bake/screen_preview.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "engine/theme.hpp"
#include "engine/theme_sprites.hpp"
#include "engine/theme_table.hpp"

namespace kestrune::bake {
namespace {

constexpr double W = 640;
constexpr double H = 1136;

class Screen {
  public:
    Screen(const std::map<std::string, cairo_surface_t*>& sprites, const Fonts& fonts)
        : _sprites(sprites), _fonts(fonts) {
        _surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(W),
                                              static_cast<int>(H));
        _cr = cairo_create(_surface);
        cairo_set_source_rgb(_cr, 0.3, 0.35, 0.4);
        cairo_paint(_cr);
    }
    ~Screen() {
        cairo_destroy(_cr);
        cairo_surface_destroy(_surface);
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    cairo_t* Cr() { return _cr; }

    // Design units: origin at the window centre, y up; (x, y) is the element's centre.
    void Image(const std::string& path, double x, double y, double scale = 1, double alpha = 1,
               double w = 0, double h = 0, bool sliced = true) {
        auto it = _sprites.find(path);
        if (it == _sprites.end()) throw std::runtime_error("preview needs " + path);
        cairo_surface_t* s = it->second;
        double sw = cairo_image_surface_get_width(s);
        double sh = cairo_image_surface_get_height(s);
        if (w <= 0) w = sw;
        if (h <= 0) h = sh;
        cairo_save(_cr);
        cairo_translate(_cr, W / 2 + x, H / 2 - y);
        cairo_scale(_cr, scale, scale);
        cairo_translate(_cr, -w / 2, -h / 2);
        const auto& border = Borders(path);
        if (!sliced || (w == sw && h == sh) || border == std::array<int, 4>{}) {
            cairo_scale(_cr, w / sw, h / sh);
            cairo_set_source_surface(_cr, s, 0, 0);
            cairo_paint_with_alpha(_cr, alpha);
        } else {
            NinePatch(s, sw, sh, w, h, border, alpha);
        }
        cairo_restore(_cr);
    }

    void Label(std::string_view text, Face face, double size, double x, double y, Rgba color,
               double max_width = 0, double align = 0.5) {
        cairo_save(_cr);
        TextStyle style;
        style.face = face;
        style.size = size;
        style.fill = color;
        style.max_width = max_width;
        style.outline = face == Face::Digits ? 0 : 1;
        style.outline_color = {0, 0, 0, 0.5};
        if (align == 0.5)
            Text(_cr, _fonts, text, W / 2 + x, H / 2 - y, style);
        else if (align == 0)
            TextLeft(_cr, _fonts, text, W / 2 + x, H / 2 - y, style);
        else
            TextRight(_cr, _fonts, text, W / 2 + x, H / 2 - y, style);
        cairo_restore(_cr);
    }

    void Dim(double alpha) {
        cairo_set_source_rgba(_cr, 0, 0, 0, alpha);
        cairo_paint(_cr);
    }

    void Clip(double x, double y, double w, double h) {
        cairo_rectangle(_cr, W / 2 + x - w / 2, H / 2 - y - h / 2, w, h);
        cairo_clip(_cr);
    }

    void Save(const std::filesystem::path& file) {
        if (cairo_surface_write_to_png(_surface, file.c_str()) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error("cannot write " + file.string());
    }

    std::map<std::string, std::array<int, 4>> borders;

  private:
    const std::array<int, 4>& Borders(const std::string& path) {
        static const std::array<int, 4> NONE{};
        auto it = borders.find(path);
        return it == borders.end() ? NONE : it->second;
    }

    // Corners keep their size, edges stretch along one axis, the middle along both.
    void NinePatch(cairo_surface_t* s, double sw, double sh, double w, double h,
                   const std::array<int, 4>& b, double alpha) {
        double l = b[0], bottom = b[1], r = b[2], t = b[3];
        double xs[4] = {0, l, sw - r, sw};
        double ys[4] = {0, t, sh - bottom, sh};
        double xd[4] = {0, l, w - r, w};
        double yd[4] = {0, t, h - bottom, h};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                double src_w = xs[i + 1] - xs[i], src_h = ys[j + 1] - ys[j];
                double dst_w = xd[i + 1] - xd[i], dst_h = yd[j + 1] - yd[j];
                if (src_w <= 0 || src_h <= 0 || dst_w <= 0 || dst_h <= 0) continue;
                cairo_save(_cr);
                cairo_rectangle(_cr, xd[i], yd[j], dst_w, dst_h);
                cairo_clip(_cr);
                cairo_translate(_cr, xd[i], yd[j]);
                cairo_scale(_cr, dst_w / src_w, dst_h / src_h);
                cairo_set_source_surface(_cr, s, -xs[i], -ys[j]);
                cairo_pattern_set_extend(cairo_get_source(_cr), CAIRO_EXTEND_PAD);
                cairo_paint_with_alpha(_cr, alpha);
                cairo_restore(_cr);
            }
    }

    const std::map<std::string, cairo_surface_t*>& _sprites;
    const Fonts& _fonts;
    cairo_surface_t* _surface = nullptr;
    cairo_t* _cr = nullptr;
};

constexpr Rgba GHOST{100 / 255.0, 90 / 255.0, 90 / 255.0, 0.5};
constexpr Rgba LIT{1, 0, 0, 1};
constexpr Rgba YELLOW{1, 0.92156863, 0.015686275, 1};

void DigitBox(Screen& screen, double x, double y, double w, double h, const std::string& ghost,
              const std::string& value) {
    screen.Image("Images/number_bg", x, y, 1, 1, w, h);
    screen.Label(ghost, Face::Digits, 30, x + w / 2 - 20, y + 5, GHOST, w - 40, 1);
    screen.Label(value, Face::Digits, 30, x + w / 2 - 20, y + 5, LIT, w - 40, 1);
}

void TopBar(Screen& screen, bool lobby) {
    double t = 94;
    screen.Image("Images/bg_top", 0, H / 2 - t / 2, 1, 1, W, t);
    double y0 = H / 2 - t / 2 + 64 - t / 2;
    screen.Image(lobby ? "Images/bt_setting" : "Images/bt_ad", W / 2 - 54, y0);
    screen.Image(lobby ? "Images/bt_vip" : "Images/bt_lobby", -W / 2 + 84, y0);
    if (lobby) screen.Image("Images/vip_0", -W / 2 + 84 - 38, y0);
    double box = W - 338;
    // Seven-segment digits have no comma; the game draws it from the fallback face.
    DigitBox(screen, 3, y0, box, 50, "888888888888", "2500");
    screen.Image("Images/bt_buy", 3 + box / 2 + 37, y0);
}

std::array<int, 3> Stops(std::string_view text, int machine) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t q = text.find('?', start);
        parts.push_back(text.substr(start, q - start));
        if (q == std::string_view::npos) break;
        start = q + 1;
    }
    std::string_view part = parts[std::min<size_t>(static_cast<size_t>(machine), parts.size() - 1)];
    std::array<int, 3> stops{};
    size_t at = 0;
    for (int r = 0; r < 3; ++r) {
        size_t bar = part.find('|', at);
        std::string_view piece = part.substr(at, bar - at);
        std::from_chars(piece.data(), piece.data() + piece.size(), stops[static_cast<size_t>(r)]);
        at = bar + 1;
    }
    return stops;
}

void GameScreen(Screen& screen, const ThemeArt& art) {
    std::optional<Theme> theme = ParseTheme(art.name);
    if (!theme) return;
    const ThemeTable& table = ThemeTableOf(*theme);
    bool big = art.name == "bigbonus";
    double s = big ? 0.82 : 1;
    screen.Image("Images/pattern", 0, 0, 1, 1, W, H);
    screen.Image(ThemeBackground(art.name), 0, 0);
    TopBar(screen, false);
    for (int j = 0; j < table.machines; ++j) {
        double cx = table.machines == 1 ? 0 : (j % 2) * 306 - 153;
        double cy = table.machines == 1 ? -40 : (j / 2) * 150 - 120;
        double k = table.machines == 1 ? 1 : 0.5;
        std::array<int, 3> stops = Stops(table.default_stops, j);
        auto at = [&](double x, double y) { return std::pair{cx + x * k, cy + y * k}; };
        for (int i = 0; i < 3; ++i) {
            double col = big ? i * 160 - 225 : i * 195 - 195;
            auto [x, y] = at(col, 0);
            screen.Image("Images/reel_" + std::to_string(i), x, y, k, 1, 196 * s, 280 * s);
            cairo_save(screen.Cr());
            screen.Clip(x, y, 196 * s * k, 280 * s * k);
            const auto& strip = table.strips[static_cast<size_t>(i)];
            int n = static_cast<int>(strip.size());
            for (int row = -2; row <= 2; ++row) {
                int code =
                    strip[static_cast<size_t>((stops[static_cast<size_t>(i)] + row + n) % n)];
                screen.Image(SymbolSprite(art.name, code), x, y + row * 80 * s * k, 1.05 * s * k);
            }
            cairo_restore(screen.Cr());
            screen.Image("Images/reel_cover", x, y, k, 1, 196 * s, 280 * s);
        }
        auto [ux, uy] = at(big ? -65 : 0, big ? 114.8 : 140);
        screen.Image(ThemeUpperBar(art.name), ux, uy, s * k);
        auto [lx, ly] = at(big ? -65 : 0, big ? -114.8 : -140);
        screen.Image(ThemeLowerBar(art.name), lx, ly, s * k);
        auto [px, py] = at(big ? -70 : 0, 0);
        if (table.paylines < 2) {
            screen.Image("Images/line_0", px, py, 1.2 * (big ? 0.8 : 1) * k);
        } else {
            for (int n = 1; n <= table.paylines; ++n)
                screen.Image("Images/line_" + std::to_string(n), px, py, k, 0.3);
        }
        if (big) {
            auto [bx, by] = at(240, 0);
            screen.Image("Images/reel_bonus", bx, by);
            cairo_save(screen.Cr());
            screen.Clip(bx, by, 120, 230);
            const int order[] = {10, 5, 4};  // list positions 0..2 with the wheel's start shift
            for (int c = 0; c < 3; ++c)
                screen.Image(WheelValueSprite(art.name, order[c]), bx, by + (c - 1) * 150, 0.95);
            cairo_restore(screen.Cr());
            screen.Image("Images/reel_bonus", bx, by, 1, 0.7);
            screen.Image("Images/reel_bonus_cover", bx, by, 1.15, 0.9);
            screen.Image("Images/bonus_frame/00", bx, by, 1.15, 0.5);
        }
    }
    DigitBox(screen, -150, -270, 240, 56, "8888888", "50");
    screen.Label("BET", Face::Sans, 25, -150, -230, {1, 1, 1, 1});
    if (table.machines > 1) screen.Label("4x", Face::Sans, 40, -230, -270, {1, 1, 1, 1});
    DigitBox(screen, 130, -270, 280, 56, "888888888", "0");
    screen.Label("WINNINGS", Face::Sans, 25, 130, -230, {1, 1, 1, 1});
    screen.Image("Images/bt_spin", 220, -380);
    screen.Image("Images/bt_bet+", -90, -380);
    screen.Image("Images/bt_bet-", -185, -380);
    screen.Image("Images/bt_payout", -270, -380);
    screen.Image("Images/vip_slot", 40, -385);
    screen.Image("Images/vip_card", 39, -378);
    screen.Image("Images/vip_0", -1, -358, 0.8);
    screen.Label("10/2000", Face::Sans, 18, 39, -393, YELLOW);
    screen.Image("Images/vip_bar_s", 39 - 61 + 61 * 0.3, -410, 1, 1, 122 * 0.3, 10);
}

void Lobby(Screen& screen) {
    screen.Image("Images/bg_1", 0, 0, 1, 1, W, H);
    cairo_save(screen.Cr());
    screen.Clip(0, 64, W, 820);
    for (double y = 64 - 410; y < 64 + 410; y += 64)
        for (double x = -W / 2; x < W / 2; x += 64)
            screen.Image("Images/bg_3", x + 32, y + 32, 1, 0.5);
    cairo_restore(screen.Cr());
    screen.Image("Images/signboard/00", 5, 380);
    screen.Image(ThemeFolder(ThemeName(Theme::american)), 0, -10, 1.1);
    screen.Image("Images/particle", 175, -270);
    screen.Image("Images/particle", -175, 250);
    screen.Image(ThemeFolder(ThemeName(Theme::x5)), 360, -10);
    screen.Image("Images/bt_prev", -W / 2 + 50, -20, 1, 0.5);
    screen.Image("Images/bt_next", W / 2 - 50, -20);
    TopBar(screen, true);
    double bottom_h = 100 + 122;
    screen.Image("Images/bg_bottom", 0, -H / 2 + bottom_h / 2, 1, 1, W, bottom_h);
    double top = -H / 2 + bottom_h;
    screen.Image("Images/bt_rank", -210, top - 61);
    screen.Label("Ranking", Face::Sans, 22, -210, top - 88, YELLOW);
    screen.Image("Images/bt_freebonus", 210, top - 61);
    screen.Label("Free Coins", Face::Sans, 22, 210, top - 88, YELLOW);
    screen.Image("Images/bt_gray", 0, top - 61, 1, 1, 260, 80);
    screen.Image("Images/coin", 0, top - 41);
    screen.Label("HOURLY BONUS", Face::Heavy, 24, 0, top - 41, {1, 1, 1, 1}, 240);
    screen.Label("09:58", Face::Heavy, 42, 0, top - 71, {1, 1, 1, 1}, 240);
}

// The shop over the lobby: six packs, the VIP row, the video and hourly buttons.
void Shop(Screen& screen) {
    Lobby(screen);
    screen.Dim(0.5);
    const double py = 50;  // the pop-up centre: half the banner height above the window's
    screen.Image("Images/popup", 0, py, 1, 1, 600, 900);
    screen.Image("Images/bt_close", 285, py + 440);
    screen.Image("Images/shop_title", 0, py + 390, 1, 1, 500, 74);
    screen.Label("BUY CREDITS", Face::Heavy, 40, 0, py + 390, {1, 1, 1, 1}, 400);
    screen.Image("Images/number_bg", 0, py + 310, 1, 1, 540, 60);
    screen.Label("888888888888", Face::Digits, 30, 250, py + 315, GHOST, 500, 1);
    screen.Label("2500", Face::Digits, 30, 250, py + 315, LIT, 500, 1);
    screen.Label("CREDITS", Face::Sans, 26, -180, py + 310, {1, 1, 1, 1});
    const char* amounts[] = {"12,000", "45,000", "105,000", "300,000", "1,050,000", "3,600,000"};
    const char* prices[] = {"$ 1.99", "$ 4.99", "$ 9.99", "$ 19.99", "$ 49.99", "$ 99.99"};
    for (int i = 0; i < 6; ++i) {
        double y = py + 270 - 90 * (5.5 - i);
        screen.Image("Images/shop_list", 0, y, 1, 1, 540, 80);
        screen.Image("Images/coin_" + std::to_string(i + 1), -230, y);
        if (i == 3) screen.Image("Images/shop_hot", -250, y + 25);
        if (i == 5) screen.Image("Images/shop_best", -250, y + 25);
        screen.Label(amounts[i], Face::Sans, 24, -75, y, {1, 1, 1, 1}, 160, 1);
        screen.Label("x1", Face::Sans, 25, -25, y, {1, 1, 1, 1});
        screen.Image("Images/vip_icon", 62, y - 20, 1, 1, 27, 27);
        screen.Label(amounts[i], Face::Sans, 26, 25, y + 8, YELLOW, 160, 0);
        screen.Image("Images/shop_buy", 225, y, 1, 1, 120, 70);
        screen.Label(prices[i], Face::Sans, 24, 225, y - 6, {1, 1, 1, 1}, 110);
    }
    double vy = py - 305;
    screen.Image("Images/bt_rect", 0, vy, 1, 1, 540, 50);
    screen.Image("Images/shop_multiplier", -25, vy + 285, 1, 1, 76, 570);
    screen.Image("Images/vip_icon", -25, vy, 1, 1, 76, 76);
    screen.Image("Images/vip_0", -220, vy, 0.85);
    screen.Label("VIP", Face::Heavy, 34, -150, vy, {243 / 255.0, 243 / 255.0, 99 / 255.0, 0.9}, 140,
                 0);
    screen.Label("1990 more to be a VIP", Face::Sans, 18, 25, vy, {1, 1, 1, 1}, 250, 0);
    screen.Image("Images/bt_rect_red", -140, py - 390, 1, 1, 260, 80);
    screen.Image("Images/shop_freecoins", -225, py - 390, 1, 1, 52, 50);
    screen.Label("FREE COINS VIDEO", Face::Heavy, 22, -110, py - 390, {1, 1, 1, 1}, 190);
    screen.Image("Images/bt_rect_gray", 140, py - 390, 1, 1, 260, 80);
    screen.Image("Images/shop_bonuscoins", 55, py - 390, 1, 1, 57, 55);
    screen.Label("HOURLY BONUS", Face::Heavy, 20, 170, py - 370, {1, 1, 1, 1}, 190);
    screen.Label("--:--", Face::Heavy, 30, 175, py - 400, {1, 1, 1, 1}, 190);
}

// The daily bonus dialog over the lobby, as the reveal leaves it.
void Daily(Screen& screen) {
    Lobby(screen);
    screen.Dim(0.5);
    const double py = -47;
    screen.Image("Images/popup_daily", 0, py, 1, 1, 540, 540);
    screen.Image("Images/popup_daily_top", 0, py + 317);
    screen.Image("Images/daily_title", 0, py + 387);
    for (int n = 1; n <= 5; ++n) {
        int k = n - 3;
        double x = (k < 0 ? -1 : k > 0 ? 1 : 0) * std::pow(std::abs(k), 0.95) * 110;
        double y = py + 270 - 10.0 * k * k;
        screen.Image("Images/dailyx" + std::to_string(n), x, y, n == 1 ? 1.1 : 0.85);
        double s = n == 1 ? 1.1 : 0.85;
        screen.Image("Images/daily_day_bg", x, y - 55 * s, s);
        screen.Label(n == 1 ? "TODAY" : "DAY " + std::to_string(n), Face::Sans, 25 * s, x,
                     y - 55 * s, n == 1 ? YELLOW : Rgba{1, 1, 1, 1});
    }
    const char* values[] = {"500", "x1", "+0%"};
    const char* captions[] = {"BONUS", "MULTIPLIER", "VIP BONUS"};
    for (int b = 0; b < 3; ++b) {
        double x = (b - 1) * 165.0;
        screen.Image("Images/bt_rect", x, py + 50, 1, 1, 150, 140);
        screen.Image("Images/daily_coin" + std::to_string(b + 1), x, py + 105);
        screen.Label(values[b], Face::Sans, 40, x, py + 40, {1, 1, 1, 1}, 140);
        screen.Label(captions[b], Face::Sans, 20, x, py, YELLOW, 140);
    }
    screen.Image("Images/daily_coin_bg", 0, py - 130);
    screen.Image("Images/daily_coin_light/00", 0, py - 130);
    screen.Label("500", Face::Sans, 56, 170, py - 110, YELLOW, 300, 1);
    screen.Label("CREDITS", Face::Sans, 34, -170, py - 110, {1, 1, 1, 1}, 300, 0);
    screen.Label("10", Face::Sans, 32, 170, py - 160, YELLOW, 300, 1);
    screen.Label("VIP POINTS", Face::Sans, 26, -170, py - 160, {1, 1, 1, 1}, 300, 0);
    screen.Image("Images/bt_green", 0, -317, 1, 1, 300, 80);
    screen.Label("COLLECT", Face::Heavy, 38, 0, -317, {1, 1, 1, 1}, 280);
}

}  // namespace

void WriteScreenPreviews(const std::filesystem::path& folder,
                         const std::map<std::string, cairo_surface_t*>& sprites,
                         const std::vector<ThemeArt>& themes, const Fonts& fonts,
                         const std::map<std::string, std::array<int, 4>>& borders) {
    std::filesystem::create_directories(folder);
    {
        Screen screen(sprites, fonts);
        screen.borders = borders;
        Lobby(screen);
        screen.Save(folder / "preview_lobby.png");
    }
    {
        Screen screen(sprites, fonts);
        screen.borders = borders;
        Shop(screen);
        screen.Save(folder / "preview_shop.png");
    }
    {
        Screen screen(sprites, fonts);
        screen.borders = borders;
        Daily(screen);
        screen.Save(folder / "preview_daily.png");
    }
    for (const ThemeArt& art : themes) {
        Screen screen(sprites, fonts);
        screen.borders = borders;
        GameScreen(screen, art);
        screen.Save(folder / ("preview_" + art.name + ".png"));
    }
}

}  // namespace kestrune::bake
