/*
 * Draws mock game screens with cairo from sprite surfaces already in memory and writes them as PNG
 * files. A Screen holds one canvas and converts centre-origin, y-up design units to cairo's
 * top-left, y-down pixels; the free functions paint on it back to front, so the order of calls is
 * the stacking order. Lobby, Shop and Daily place their parts by literal positions, the last two
 * on top of a freshly drawn lobby, while GameScreen takes positions from GameLayout and reel stops
 * from LoadTheme. WriteScreenPreviews gives each picture a new Screen, hands it the borders before
 * drawing and saves last. A sprite path missing from the map throws and ends the run, leaving the
 * pictures already saved.
 */
#include "tools/bake/screen_preview.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "engine/bet_ladder.hpp"
#include "engine/load_theme.hpp"
#include "engine/machine_tables.hpp"
#include "engine/spin_state.hpp"
#include "engine/stored_stops.hpp"
#include "engine/theme.hpp"
#include "engine/theme_sprites.hpp"
#include "engine/theme_table.hpp"
#include "play/game_view/game_layout.hpp"
#include "play/reel/strip_layout.hpp"
#include "play/widgets/number_format.hpp"
#include "session/economy/economy_rules.hpp"
#include "session/economy/economy_tables.hpp"

namespace kestrune::bake {
namespace {

// Doubles, so that halves and offsets keep their fractions; they are cut to integers just once,
// for the surface size.
constexpr double W = 640;
constexpr double H = 1136;

// Owns the cairo surface and context, but borrows the sprite map and the fonts, which must outlive
// it. Copying is deleted because two copies would release the same cairo objects twice.
class Screen {
  public:
    Screen(const std::map<std::string, cairo_surface_t*>& sprites, const Fonts& fonts)
        : _sprites(sprites), _fonts(fonts) {
        _surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(W),
                                              static_cast<int>(H));
        _cr = cairo_create(_surface);
        // Blue-grey backdrop: it shows wherever no sprite covers the canvas, so gaps in a screen
        // stand out.
        cairo_set_source_rgb(_cr, 0.3, 0.35, 0.4);
        cairo_paint(_cr);
    }
    ~Screen() {
        // The context holds its own reference to the surface, so the pixels are freed once both
        // references are dropped.
        cairo_destroy(_cr);
        cairo_surface_destroy(_surface);
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // Lets the drawing functions put cairo_save and cairo_restore around Clip.
    cairo_t* Cr() { return _cr; }

    // Design units: origin at the window centre, y up; (x, y) is the element's centre.
    void Image(const std::string& path, double x, double y, double scale = 1, double alpha = 1,
               double w = 0, double h = 0, bool sliced = true) {
        auto it = _sprites.find(path);
        if (it == _sprites.end()) throw std::runtime_error("preview needs " + path);
        cairo_surface_t* s = it->second;
        double sw = cairo_image_surface_get_width(s);
        double sh = cairo_image_surface_get_height(s);
        // Width and height default separately: w = 100 with h = 0 stretches the width and keeps
        // the native height. A computed size of 0 therefore means native size, not invisible.
        if (w <= 0) w = sw;
        if (h <= 0) h = sh;
        cairo_save(_cr);
        // The order matters: move to the element's centre, scale, then step back by half the size,
        // so scaling happens about the centre. A point (0, 100) lands at pixel (320, 468).
        cairo_translate(_cr, W / 2 + x, H / 2 - y);
        cairo_scale(_cr, scale, scale);
        cairo_translate(_cr, -w / 2, -h / 2);
        const auto& border = Borders(path);
        // Plain stretching serves images at native size, images without borders and callers that
        // switch slicing off. The rest go through NinePatch, whose corners still grow with `scale`
        // because that is already in the matrix.
        if (!sliced || (w == sw && h == sh) || border == std::array<int, 4>{}) {
            cairo_scale(_cr, w / sw, h / sh);
            cairo_set_source_surface(_cr, s, 0, 0);
            cairo_paint_with_alpha(_cr, alpha);
        } else {
            NinePatch(s, sw, sh, w, h, border, alpha);
        }
        cairo_restore(_cr);
    }

    // The native size of a baked sprite.
    LayoutVec NativeSize(const std::string& path) const {
        // An unknown path throws here just as it does in Image.
        auto it = _sprites.find(path);
        if (it == _sprites.end()) throw std::runtime_error("preview needs " + path);
        return {static_cast<float>(cairo_image_surface_get_width(it->second)),
                static_cast<float>(cairo_image_surface_get_height(it->second))};
    }

    // `align` decides what x means: the centre at 0.5, the left edge at 0, the right edge at any
    // other value. The exact comparison works because callers pass literals that doubles hold
    // exactly.
    void Label(std::string_view text, Face face, double size, double x, double y, Rgba color,
               double max_width = 0, double align = 0.5) {
        cairo_save(_cr);
        TextStyle style;
        style.face = face;
        style.size = size;
        style.fill = color;
        style.max_width = max_width;
        // Digits go without an outline; the other faces get a thin half-transparent black one.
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

    // Darkens all that has been drawn so far, so it belongs after the backdrop screen and before
    // the pop-up. At 0.5 each colour channel is halved.
    void Dim(double alpha) {
        cairo_set_source_rgba(_cr, 0, 0, 0, alpha);
        cairo_paint(_cr);
    }

    // Takes a centre and a size like Image, but has no scale, so callers multiply the size
    // themselves. A cairo clip can just shrink, so the call needs a save before it and a restore
    // after it.
    void Clip(double x, double y, double w, double h) {
        cairo_rectangle(_cr, W / 2 + x - w / 2, H / 2 - y - h / 2, w, h);
        cairo_clip(_cr);
    }

    // Writes the canvas as it stands at this moment; anything drawn later is not in the file.
    void Save(const std::filesystem::path& file) {
        if (cairo_surface_write_to_png(_surface, file.c_str()) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error("cannot write " + file.string());
    }

    // Nine-patch borders by sprite path, in the order left, bottom, right, top. To be filled
    // before drawing: a path without an entry is stretched evenly.
    std::map<std::string, std::array<int, 4>> borders;

  private:
    const std::array<int, 4>& Borders(const std::string& path) {
        // Static, because a reference to it is returned and must stay valid after the call.
        static const std::array<int, 4> NONE{};
        auto it = borders.find(path);
        return it == borders.end() ? NONE : it->second;
    }

    // Corners keep their size, edges stretch along one axis, the middle along both.
    void NinePatch(cairo_surface_t* s, double sw, double sh, double w, double h,
                   const std::array<int, 4>& b, double alpha) {
        // Top comes before bottom in the y lists because y grows downwards here. A sprite 60 wide
        // with side borders of 20, drawn 200 wide, has source cuts at 0, 20, 40, 60 and target
        // cuts at 0, 20, 180, 200: the middle grows from 20 to 160.
        double l = b[0], bottom = b[1], r = b[2], t = b[3];
        double xs[4] = {0, l, sw - r, sw};
        double ys[4] = {0, t, sh - bottom, sh};
        double xd[4] = {0, l, w - r, w};
        double yd[4] = {0, t, h - bottom, h};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                double src_w = xs[i + 1] - xs[i], src_h = ys[j + 1] - ys[j];
                double dst_w = xd[i + 1] - xd[i], dst_h = yd[j + 1] - yd[j];
                // A border of 0 gives an empty row or column, which would divide by zero below. A
                // target narrower than its two borders gives a middle of negative width, which is
                // left out too.
                if (src_w <= 0 || src_h <= 0 || dst_w <= 0 || dst_h <= 0) continue;
                cairo_save(_cr);
                // The paint call fills the whole clip, so the clip must be cut down to this one
                // cell first.
                cairo_rectangle(_cr, xd[i], yd[j], dst_w, dst_h);
                cairo_clip(_cr);
                cairo_translate(_cr, xd[i], yd[j]);
                cairo_scale(_cr, dst_w / src_w, dst_h / src_h);
                // Shifts the sprite so that the cell's source corner falls on the cell's origin.
                cairo_set_source_surface(_cr, s, -xs[i], -ys[j]);
                // Without padding, scaling would blend the sprite's outer pixels with transparency
                // and leave faint edges. The setting belongs to the current source pattern, so it
                // has to follow cairo_set_source_surface.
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

// Colour of the unlit segments. It is painted first, with the lit value over it, so the unlit
// parts of the digits shine through around the number.
constexpr Rgba GHOST{100 / 255.0, 90 / 255.0, 90 / 255.0, 0.5};
constexpr Rgba LIT{1, 0, 0, 1};
constexpr Rgba YELLOW{1, 0.92156863, 0.015686275, 1};

// Seven-segment digits have no comma; the game draws it from the fallback face, the mock leaves
// it out.
std::string WithoutCommas(std::string text) {
    // Removes all commas, wherever they stand: "88,888" becomes "88888".
    std::erase(text, ',');
    return text;
}

// The mock's seven-segment face is wider than the game's: this size fills a box as the game's
// does.
constexpr double MOCK_DIGITS_SIZE = 30;

Rgba RgbaOf(LayoutColor color) {
    return {color.r, color.g, color.b, color.a};
}

void DigitBox(Screen& screen, double x, double y, double w, double h, const std::string& ghost,
              const std::string& value) {
    // The text keeps 20 units clear on both sides. For the lobby's box, 302 wide at x = 3, the
    // right edge is 3 + 151 - 20 = 134 and the width limit 262. Ghost and value share that edge,
    // so their digits line up.
    screen.Image("Images/number_bg", x, y, 1, 1, w, h);
    screen.Label(ghost, Face::Digits, MOCK_DIGITS_SIZE, x + w / 2 - 20, y + 5, GHOST, w - 40, 1);
    screen.Label(value, Face::Digits, MOCK_DIGITS_SIZE, x + w / 2 - 20, y + 5, LIT, w - 40, 1);
}

// Layout numbers are design values of a few decimals held in single precision; the mock reads
// them back as the decimals they stand for and computes in double precision.
double D(float value) {
    // The float 0.85 reads back as about 0.850000024; times 10000 it rounds to 8500, which gives
    // 0.85 again. A fifth decimal would be lost.
    return std::round(static_cast<double>(value) * 10000) / 10000;
}

// A digit display of the layout whose parent's centre is at (px, py), showing `value`.
void LayoutDigitBox(Screen& screen, const LayoutDigits& digits, double px, double py,
                    const std::string& value) {
    // Positions nest: the box is placed from the parent's centre, and the labels below from the
    // box's centre.
    const double x = px + D(digits.box.position.x);
    const double y = py + D(digits.box.position.y);
    screen.Image(digits.box.sprite, x, y, 1, 1, D(digits.box.size.x), D(digits.box.size.y));
    // Right-aligned: the labels' right edge.
    for (const auto& [label, text] : {std::pair{digits.unlit, WithoutCommas(digits.unlit.text)},
                                      std::pair{digits.live, value}}) {
        // Label wants the right edge but the layout gives a centre, so half the width is added: a
        // label centred at 0 and 200 wide ends at 100. The unlit text comes first in the list so
        // that the live one covers it.
        screen.Label(text, Face::Digits, MOCK_DIGITS_SIZE,
                     x + D(label.position.x) + D(label.size.x) / 2, y + D(label.position.y),
                     RgbaOf(label.color), D(label.size.x), 1);
    }
}

// A caption of the layout whose parent's centre is at (px, py); the mock centres every caption.
void LayoutCaption(Screen& screen, const LayoutLabel& label, double px, double py, Rgba color) {
    // The label's own colour is not read here. Callers choose: white for the captions, the
    // layout's colour for the VIP points.
    screen.Label(label.text, Face::Sans, label.font_size, px + D(label.position.x),
                 py + D(label.position.y), color);
}

// For images placed straight from the window's centre. It uses sprite and position alone; size,
// scale and colour in the layout have no effect here.
void NativeImage(Screen& screen, const LayoutImage& image) {
    screen.Image(image.sprite, D(image.position.x), D(image.position.y));
}

// A new player: the starting credits, a few VIP points, the lowest bet.
constexpr int64_t MOCK_VIP = 10;
// Indexes the VIP tables, and Shop also reads the entry after it, so it must stay below the
// highest rank.
constexpr int32_t MOCK_RANK = 0;

// "x" and the VIP share of purchases at `rank` as a factor: x1, x1.1, ...
std::string PackMultiplier(int32_t rank) {
    std::ostringstream text;
    // The cast keeps the fraction: as integers 10 / 100 would be 0, as float the result is 1.1.
    // The stream drops trailing zeros, so a share of 0 prints "x1".
    text << "x" << (static_cast<float>(VIP_BONUS_IAP[static_cast<size_t>(rank)]) / 100 + 1);
    return text.str();
}

// The lobby's own top bar: settings, VIP and the credit box.
void LobbyTopBar(Screen& screen) {
    double t = 94;
    screen.Image("Images/bg_top", 0, H / 2 - t / 2, 1, 1, W, t);
    // The controls sit 64 above the bar's lower edge: 568 - 94 + 64 = 538.
    double y0 = H / 2 - t / 2 + 64 - t / 2;
    screen.Image("Images/bt_setting", W / 2 - 54, y0);
    screen.Image("Images/bt_vip", -W / 2 + 84, y0);
    screen.Image(GetVIPBadge(MOCK_RANK), -W / 2 + 84 - 38, y0);
    double box = W - 338;
    DigitBox(screen, 3, y0, box, 50, "888888888888", std::to_string(CREDITS));
    // Follows the box's right edge, so it moves along when the box width changes.
    screen.Image("Images/bt_buy", 3 + box / 2 + 37, y0);
}

// The gauge is drawn part full, so its art can be judged.
constexpr double MOCK_GAUGE_FILL = 0.3;
// The mock cannot tint: the wheel cover's grey shows as a little transparency instead.
constexpr double MOCK_COVER_ALPHA = 0.9;

void GameScreen(Screen& screen, const ThemeArt& art) {
    std::optional<Theme> theme = ParseTheme(art.name);
    // An entry whose name is no theme stops here and leaves the bare backdrop, which
    // WriteScreenPreviews still saves.
    if (!theme) return;
    const ThemeTable& table = ThemeTableOf(*theme);
    const GameLayout layout(*theme, table.machines);
    // The stops a first opening shows.
    MachineTables tables;
    SpinState state;
    // The lookup answers each key with its fallback, as if nothing had been stored. This must run
    // before the machine loop, which reads state.reel_index.
    LoadTheme(static_cast<int32_t>(*theme), tables, state,
              [](const std::string&, const std::string& fallback) { return fallback; });

    const LayoutImage root = layout.Root();
    screen.Image(root.sprite, D(root.position.x), D(root.position.y), 1, 1, D(root.size.x),
                 D(root.size.y));
    // The layout needs the art's native size to work out how large to draw it.
    const LayoutImage background = layout.Background(screen.NativeSize(ThemeBackground(art.name)));
    screen.Image(background.sprite, D(background.position.x), D(background.position.y), 1, 1,
                 D(background.size.x), D(background.size.y));

    const LayoutImage bar = layout.TopBar();
    screen.Image(bar.sprite, D(bar.position.x), D(bar.position.y), 1, 1, D(bar.size.x),
                 D(bar.size.y));
    // Both buttons are placed from the bar's centre, not the window's.
    for (const LayoutImage& control : {layout.VideoButton(), layout.LobbyButton()})
        screen.Image(control.sprite, D(bar.position.x) + D(control.position.x),
                     D(bar.position.y) + D(control.position.y));
    const LayoutDigits credit = layout.CreditBox();
    LayoutDigitBox(screen, credit, D(bar.position.x), D(bar.position.y), std::to_string(CREDITS));
    const LayoutImage buy = layout.BuyButton();
    // The buy button hangs on the credit box, which hangs on the bar, so three positions add up.
    screen.Image(buy.sprite, D(bar.position.x) + D(credit.box.position.x) + D(buy.position.x),
                 D(bar.position.y) + D(credit.box.position.y) + D(buy.position.y));

    for (int j = 0; j < layout.Machines(); ++j) {
        const LayoutBox machine = layout.Machine(j);
        const double cx = D(machine.position.x);
        const double cy = D(machine.position.y);
        const double k = D(machine.scale);
        // Turns a point inside the machine into window units. With cx = 100 and k = 0.5, a local x
        // of 40 lands at 120.
        const auto at = [&](LayoutVec p) { return std::pair{cx + D(p.x) * k, cy + D(p.y) * k}; };
        const Stops& stops = state.reel_index[static_cast<size_t>(j)];
        for (int i = 0; i < 3; ++i) {
            const LayoutImage window = layout.ReelWindow(i);
            // The reel's own scale, applied to its symbols on top of the machine's scale k.
            const double s = D(layout.ReelElement(j, i).scale);
            auto [x, y] = at(window.position);
            screen.Image(window.sprite, x, y, k, 1, D(window.size.x), D(window.size.y));
            cairo_save(screen.Cr());
            // The size is multiplied by k here because Clip has no scale, while Image above
            // applies k itself.
            screen.Clip(x, y, D(window.size.x) * k, D(window.size.y) * k);
            const auto& strip = table.strips[static_cast<size_t>(i)];
            const int n = static_cast<int>(strip.size());
            // Row 0 is the stop, in the window's centre; later strip entries lie above it because
            // y points up. Two rows on either side are drawn, and the clip cuts whatever leaves
            // the window.
            for (int row = -2; row <= 2; ++row) {
                // Adding n keeps the index from going negative: stop 0, row -2 on a strip of 20
                // gives 18.
                int code =
                    strip[static_cast<size_t>((stops[static_cast<size_t>(i)] + row + n) % n)];
                screen.Image(SymbolSprite(art.name, code), x,
                             y + row * D(REEL_STRIP.item_height) * s * k,
                             D(REEL_STRIP.cell_scale) * s * k);
            }
            cairo_restore(screen.Cr());
            // Drawn after the restore, so the frame may overlap the window's edge without being
            // cut.
            const LayoutImage frame = layout.ReelFrame(j, i);
            screen.Image(frame.sprite, x, y, k, 1, D(frame.size.x), D(frame.size.y));
        }
        for (const LayoutImage& image : {layout.UpperBar(), layout.LowerBar()}) {
            auto [x, y] = at(image.position);
            screen.Image(image.sprite, x, y, D(image.scale) * k);
        }
        // Painted after the reels so that the lines run over the symbols, with the opacity the
        // layout gives them.
        for (const LayoutImage& line : layout.Paylines(table.paylines)) {
            auto [x, y] = at(line.position);
            screen.Image(line.sprite, x, y, D(line.scale) * k, D(line.color.a));
        }
        if (layout.HasWheel()) {
            const LayoutImage window = layout.WheelWindow();
            auto [bx, by] = at(window.position);
            screen.Image(window.sprite, bx, by, k);
            cairo_save(screen.Cr());
            // The window was drawn at native size, so the clip is taken from the sprite and not
            // from the layout's size.
            const LayoutVec size = screen.NativeSize(window.sprite);
            screen.Clip(bx, by, size.x * k, size.y * k);
            // The list positions 0 to 2 of a wheel as built.
            const int n = static_cast<int>(BONUS_WHEEL.size());
            // The shift feeds BuiltIndex, which turns list position c into an index of
            // BONUS_WHEEL; BuiltOffset gives that position's height from the window's centre,
            // before the machine scale.
            const int shift = GameLayout::WheelShift(BONUS_WHEEL.size());
            for (int c = 0; c < 3; ++c) {
                const int value =
                    BONUS_WHEEL[static_cast<size_t>(WHEEL_STRIP.BuiltIndex(shift, c, n))];
                screen.Image(WheelValueSprite(art.name, value), bx,
                             by + D(WHEEL_STRIP.BuiltOffset(c)) * k, D(WHEEL_STRIP.cell_scale) * k);
            }
            cairo_restore(screen.Cr());
            const LayoutImage dimmer = layout.WheelDimmer();
            // Lies over the values and beneath the cover. Just the alpha of its colour is used,
            // since Image takes no tint.
            screen.Image(dimmer.sprite, bx, by, k, D(dimmer.color.a));
            const LayoutImage cover = layout.WheelCover();
            screen.Image(cover.sprite, bx, by, D(cover.scale) * k, MOCK_COVER_ALPHA);
            const LayoutImage frame = layout.WheelFrame();
            auto [fx, fy] = at(frame.position);
            // The layout names a folder of numbered sprites; the still picture takes number 00.
            screen.Image(std::string(GameLayout::WHEEL_FRAMES) + "/00", fx, fy, D(frame.scale) * k,
                         D(frame.color.a));
        }
    }

    const LayoutDigits bet = layout.BetBox();
    // The box is placed from the window's centre, hence the parent at (0, 0); its captions below
    // are placed from the box.
    LayoutDigitBox(screen, bet, 0, 0, std::to_string(BET[0]));
    const Rgba white{1, 1, 1, 1};
    LayoutCaption(screen, layout.BetCaption(), D(bet.box.position.x), D(bet.box.position.y), white);
    // An empty result means this theme shows no machine count, and the caption is skipped.
    if (const auto count = layout.MachineCount())
        LayoutCaption(screen, *count, D(bet.box.position.x), D(bet.box.position.y), white);
    const LayoutDigits win = layout.WinBox();
    LayoutDigitBox(screen, win, 0, 0, "0");
    LayoutCaption(screen, layout.WinCaption(), D(win.box.position.x), D(win.box.position.y), white);

    for (const LayoutImage& button : {layout.SpinButton(), layout.BetUpButton(),
                                      layout.BetDownButton(), layout.PaytableButton()})
        NativeImage(screen, button);
    const LayoutImage slot = layout.VipSlot();
    NativeImage(screen, slot);
    const LayoutImage card = layout.VipCard();
    // The card hangs on the slot; the icon, the points and the gauge hang on the card, so they all
    // start from this point.
    const double card_x = D(slot.position.x) + D(card.position.x);
    const double card_y = D(slot.position.y) + D(card.position.y);
    screen.Image(card.sprite, card_x, card_y);
    const LayoutImage icon = layout.VipIcon(GetVIPBadge(MOCK_RANK));
    screen.Image(icon.sprite, card_x + D(icon.position.x), card_y + D(icon.position.y),
                 D(icon.scale));
    const LayoutLabel points = layout.VipPoints(GetVIPLabel(MOCK_VIP, MOCK_RANK));
    LayoutCaption(screen, points, card_x, card_y, RgbaOf(points.color));
    const LayoutImage gauge = layout.VipGauge();
    const double gauge_left = card_x + D(gauge.position.x) - D(gauge.size.x) / 2;
    // Must stay above 0, because Image takes a width of 0 as the native one.
    const double filled = D(gauge.size.x) * MOCK_GAUGE_FILL;
    // Image wants a centre, so half the filled width is added to the fixed left edge: a gauge 200
    // wide is drawn 60 wide, centred 30 from its left end.
    screen.Image(gauge.sprite, gauge_left + filled / 2, card_y + D(gauge.position.y), 1, 1, filled,
                 D(gauge.size.y));
}

void Lobby(Screen& screen) {
    screen.Image("Images/bg_1", 0, 0, 1, 1, W, H);
    cairo_save(screen.Cr());
    screen.Clip(0, 64, W, 820);
    // Tiles of 64 placed by their centres, hence the + 32. Ten columns fit the width exactly, but
    // 13 rows make 832 against the clip's 820, so the last row is cut.
    for (double y = 64 - 410; y < 64 + 410; y += 64)
        for (double x = -W / 2; x < W / 2; x += 64)
            screen.Image("Images/bg_3", x + 32, y + 32, 1, 0.5);
    cairo_restore(screen.Cr());
    screen.Image("Images/signboard/00", 5, 380);
    screen.Image(ThemeFolder(ThemeName(Theme::american)), 0, -10, 1.1);
    screen.Image("Images/particle", 175, -270);
    screen.Image("Images/particle", -175, 250);
    // Centred 40 beyond the window's right edge at 320, so at most its left part is visible, like
    // a neighbour to scroll to.
    screen.Image(ThemeFolder(ThemeName(Theme::x5)), 360, -10);
    screen.Image("Images/bt_prev", -W / 2 + 50, -20, 1, 0.5);
    screen.Image("Images/bt_next", W / 2 - 50, -20);
    LobbyTopBar(screen);
    double bottom_h = 100 + 122;
    screen.Image("Images/bg_bottom", 0, -H / 2 + bottom_h / 2, 1, 1, W, bottom_h);
    // Upper edge of the bottom panel, -568 + 222 = -346. The buttons and texts below hang from it
    // and follow a change of the panel's height.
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
    // The lobby has to be complete before Dim, and the pop-up comes after it so that it stays
    // bright.
    Lobby(screen);
    screen.Dim(0.5);
    const double py = 50;  // the pop-up centre: half the banner height above the window's
    screen.Image("Images/popup", 0, py, 1, 1, 600, 900);
    screen.Image("Images/bt_close", 285, py + 440);
    screen.Image("Images/shop_title", 0, py + 390, 1, 1, 500, 74);
    screen.Label("BUY CREDITS", Face::Heavy, 40, 0, py + 390, {1, 1, 1, 1}, 400);
    screen.Image("Images/number_bg", 0, py + 310, 1, 1, 540, 60);
    // The same 20-unit margin as in DigitBox: 540 / 2 - 20 = 250 for the right edge, 540 - 40 =
    // 500 for the width.
    screen.Label("888888888888", Face::Digits, 30, 250, py + 315, GHOST, 500, 1);
    screen.Label(std::to_string(CREDITS), Face::Digits, 30, 250, py + 315, LIT, 500, 1);
    screen.Label("CREDITS", Face::Sans, 26, -180, py + 310, {1, 1, 1, 1});
    for (int i = 0; i < IAP_COUNT; ++i) {
        // Packs and coin sprites count from 1, the price table from 0.
        const int32_t pack = i + 1;
        // The amount is taken at rank 0 and the total at the mock player's rank, so the two are
        // equal while MOCK_RANK is 0.
        const std::string amount = FormatNumber(GetPackCredits(pack, 0));
        const std::string total = FormatNumber(GetPackCredits(pack, MOCK_RANK));
        // Rows run upwards: pack 1 is at 320 - 495 = -175 and pack 6 at 320 - 45 = 275. Rows 80
        // high at steps of 90 leave gaps of 10.
        double y = py + 270 - 90 * (5.5 - i);
        screen.Image("Images/shop_list", 0, y, 1, 1, 540, 80);
        screen.Image("Images/coin_" + std::to_string(i + 1), -230, y);
        if (i == 3) screen.Image("Images/shop_hot", -250, y + 25);
        if (i == 5) screen.Image("Images/shop_best", -250, y + 25);
        // Ends at -75 and the total starts at 25, which leaves the space between them for the
        // multiplier.
        screen.Label(amount, Face::Sans, 24, -75, y, {1, 1, 1, 1}, 160, 1);
        screen.Label(PackMultiplier(MOCK_RANK), Face::Sans, 25, -25, y, {1, 1, 1, 1});
        screen.Image("Images/vip_icon", 62, y - 20, 1, 1, 27, 27);
        screen.Label(total, Face::Sans, 26, 25, y + 8, YELLOW, 160, 0);
        screen.Image("Images/shop_buy", 225, y, 1, 1, 120, 70);
        screen.Label(DEFAULT_PRICES[static_cast<size_t>(i)], Face::Sans, 24, 225, y - 6,
                     {1, 1, 1, 1}, 110);
    }
    double vy = py - 305;
    screen.Image("Images/bt_rect", 0, vy, 1, 1, 540, 50);
    // A column painted over the rows: centred at 30 and 570 high, it reaches from the VIP row at
    // -255 up to 315, the top edge of the highest pack row.
    screen.Image("Images/shop_multiplier", -25, vy + 285, 1, 1, 76, 570);
    screen.Image("Images/vip_icon", -25, vy, 1, 1, 76, 76);
    screen.Image(GetVIPBadge(MOCK_RANK), -220, vy, 0.85);
    screen.Label("VIP", Face::Heavy, 34, -150, vy, {243 / 255.0, 243 / 255.0, 99 / 255.0, 0.9}, 140,
                 0);
    // Points still missing to the next rank's minimum.
    screen.Label(std::to_string(VIP_MIN[MOCK_RANK + 1] - MOCK_VIP) + " more to be a VIP",
                 Face::Sans, 18, 25, vy, {1, 1, 1, 1}, 250, 0);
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
        // The sign is put back separately because std::pow of a negative base with a fractional
        // exponent is not a number. For n = 1, k is -2: x is about -212 and y is 223 - 40 = 183,
        // so the five days form a flat arch with day 3 on top.
        double x = (k < 0 ? -1 : k > 0 ? 1 : 0) * std::pow(std::abs(k), 0.95) * 110;
        double y = py + 270 - 10.0 * k * k;
        screen.Image("Images/dailyx" + std::to_string(n), x, y, n == 1 ? 1.1 : 0.85);
        // Today's coin is larger, and its plate, text size and spacing grow by the same factor.
        double s = n == 1 ? 1.1 : 0.85;
        screen.Image("Images/daily_day_bg", x, y - 55 * s, s);
        screen.Label(n == 1 ? "TODAY" : "DAY " + std::to_string(n), Face::Sans, 25 * s, x,
                     y - 55 * s, n == 1 ? YELLOW : Rgba{1, 1, 1, 1});
    }
    // The first day of a streak at the mock player's rank.
    const DailyAmount daily = GetDailyAmount(0, MOCK_RANK);
    // The multiplier is literal text that fits day 0 above; it does not follow if another day is
    // passed to GetDailyAmount.
    const std::string values[] = {std::to_string(DAILY_BONUS), "x1",
                                  "+" + std::to_string(VIP_BONUS_DAILY[MOCK_RANK]) + "%"};
    const char* captions[] = {"BONUS", "MULTIPLIER", "VIP BONUS"};
    for (int b = 0; b < 3; ++b) {
        // Centres at -165, 0 and 165; boxes 150 wide leave gaps of 15.
        double x = (b - 1) * 165.0;
        screen.Image("Images/bt_rect", x, py + 50, 1, 1, 150, 140);
        screen.Image("Images/daily_coin" + std::to_string(b + 1), x, py + 105);
        screen.Label(values[b], Face::Sans, 40, x, py + 40, {1, 1, 1, 1}, 140);
        screen.Label(captions[b], Face::Sans, 20, x, py, YELLOW, 140);
    }
    screen.Image("Images/daily_coin_bg", 0, py - 130);
    screen.Image("Images/daily_coin_light/00", 0, py - 130);
    screen.Label(FormatNumber(daily.credits), Face::Sans, 56, 170, py - 110, YELLOW, 300, 1);
    screen.Label("CREDITS", Face::Sans, 34, -170, py - 110, {1, 1, 1, 1}, 300, 0);
    screen.Label(std::to_string(daily.vip), Face::Sans, 32, 170, py - 160, YELLOW, 300, 1);
    screen.Label("VIP POINTS", Face::Sans, 26, -170, py - 160, {1, 1, 1, 1}, 300, 0);
    // Centred on the panel's lower edge, -47 - 270 = -317, so the button straddles it.
    screen.Image("Images/bt_green", 0, -317, 1, 1, 300, 80);
    screen.Label("COLLECT", Face::Heavy, 38, 0, -317, {1, 1, 1, 1}, 280);
}

}  // namespace

void WriteScreenPreviews(const std::filesystem::path& folder,
                         const std::map<std::string, cairo_surface_t*>& sprites,
                         const std::vector<ThemeArt>& themes, const Fonts& fonts,
                         const std::map<std::string, std::array<int, 4>>& borders) {
    // Creates parent folders too, and an existing folder is no error.
    std::filesystem::create_directories(folder);
    {
        // The block ends this Screen, and frees its surface, before the next one is made.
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
    // The theme's name becomes part of the file name, so entries with equal names would overwrite
    // each other.
    for (const ThemeArt& art : themes) {
        Screen screen(sprites, fonts);
        screen.borders = borders;
        GameScreen(screen, art);
        screen.Save(folder / ("preview_" + art.name + ".png"));
    }
}

}  // namespace kestrune::bake
