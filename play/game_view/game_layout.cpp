/*
 * Works out where the parts of the game screen stand, how large they are and which picture, font
 * and colour they take. The methods only return descriptions computed from what the constructor
 * stored, so they can be called in any order and change nothing. Positions are offsets from a
 * centre with y growing upward. Two choices run through most of it: four small machines or one
 * large one, and whether the theme has a bonus wheel, which shrinks the reels and moves them left
 * to make room.
 */
#include "play/game_view/game_layout.hpp"

#include <algorithm>
#include <utility>

#include "engine/theme_sprites.hpp"

namespace kestrune {

namespace {

constexpr LayoutColor WHITE_COLOR{1, 1, 1, 1};
// Digit displays: unlit 8s behind lit red figures with a dark red outline.
constexpr LayoutColor UNLIT_DIGITS{100 / 255.0f, 90 / 255.0f, 90 / 255.0f, 0.5f};
constexpr LayoutColor LIT_DIGITS{1, 0, 0, 1};
constexpr LayoutColor LIT_DIGITS_OUTLINE{150 / 255.0f, 0, 0, 1};
constexpr LayoutColor VIP_YELLOW{1, 235 / 255.0f, 4 / 255.0f, 1};
constexpr int DIGITS_SIZE = 45;
// Both labels of a digit display sit this far above the box's centre.
constexpr LayoutVec DIGITS_OFFSET{0, 5};
// The caption above a display.
constexpr LayoutVec CAPTION_OFFSET{0, 40};
// Shared height of the spin, bet and paytable buttons, so they stay in one line.
constexpr float BOTTOM_ROW = -380;

LayoutImage Sprite(std::string name, std::string sprite, LayoutVec position, LayoutVec size = {}) {
    return {
        .name = std::move(name), .sprite = std::move(sprite), .position = position, .size = size};
}

LayoutImage Button(std::string name, std::string sprite, std::string pressed, LayoutVec position) {
    LayoutImage button = Sprite(std::move(name), std::move(sprite), position);
    button.pressed = std::move(pressed);
    return button;
}

// Both labels get the same font, size, alignment and offset, so lit figures fall exactly on the
// unlit 8s. Change one label and the other must follow. The live label starts without text.
LayoutDigits Digits(std::string box_name, LayoutVec position, LayoutVec box_size,
                    std::string unlit_name, std::string unlit_text, std::string live_name,
                    LayoutVec label_size) {
    return {.box = Sprite(std::move(box_name), "Images/number_bg", position, box_size),
            .unlit = {.name = std::move(unlit_name),
                      .font = LayoutFont::Number,
                      .text = std::move(unlit_text),
                      .font_size = DIGITS_SIZE,
                      .color = UNLIT_DIGITS,
                      .size = label_size,
                      .align = LayoutAlign::Right,
                      .position = DIGITS_OFFSET},
            .live = {.name = std::move(live_name),
                     .font = LayoutFont::Number,
                     .font_size = DIGITS_SIZE,
                     .color = LIT_DIGITS,
                     .size = label_size,
                     .align = LayoutAlign::Right,
                     .position = DIGITS_OFFSET,
                     .outline = LIT_DIGITS_OUTLINE}};
}

LayoutLabel Caption(std::string name, std::string text, int font_size, LayoutVec size,
                    LayoutVec position) {
    return {.name = std::move(name),
            .font = LayoutFont::Common,
            .text = std::move(text),
            .font_size = font_size,
            .color = WHITE_COLOR,
            .size = size,
            .align = LayoutAlign::Centre,
            .position = position};
}

// The controls of the top bar, relative to the bar of height t.
float TopControlsY(float t) {
    // The bar's lower edge is at -t/2, so the controls stay 64 above it however tall the bar
    // grows. Together with TopBarHeight this puts them 30 below the top of the safe area.
    return 64 - t * 0.5f;
}

float CreditBoxWidth(const LayoutScreen& screen) {
    // The 338 is the width left over for the buttons at the sides: a window 640 wide gives a box
    // of 302.
    return screen.win_size.x - 338;
}

std::string Numbered(std::string_view prefix, int j, int i) {
    // The underscore between the numbers keeps names apart: 1, 12 and 11, 2 would otherwise both
    // end in 112.
    return std::string(prefix) + std::to_string(j) + "_" + std::to_string(i);
}

}  // namespace

// Any machine count but 4 is taken as 1. The scale reads _has_wheel, so that field must stay
// declared before _s: members are initialised in the order of their declaration.
GameLayout::GameLayout(Theme theme, int machines, LayoutScreen screen)
    : _theme(theme),
      _name(kestrune::ThemeName(theme)),
      _machines(machines == 4 ? 4 : 1),
      _screen(screen),
      _has_wheel(theme == Theme::bigbonus),
      _s(_has_wheel ? 0.82f : 1.0f) {}

LayoutImage GameLayout::Root() const {
    // Takes the wider of the two widths, so the pattern also covers a window broader than the
    // layout area.
    return Sprite("", "Images/pattern", {0, 0},
                  {std::max(_screen.win_size.x, _screen.window_width), _screen.win_size.y});
}

LayoutImage GameLayout::Background(LayoutVec native_size) const {
    const LayoutVec win = _screen.win_size;
    // Half of the height beyond the design goes into the picture: 100 extra units make it 50
    // taller. Its width stays native, so it is stretched a little.
    const float height = native_size.y + (win.y - DESIGN_HEIGHT) * 0.5f;
    // This y rests the picture's lower edge on the window's lower edge, whatever the height.
    return Sprite("", ThemeBackground(_name), {0, height * 0.5f - win.y * 0.5f},
                  {native_size.x, height});
}

float GameLayout::TopBarHeight() const {
    // 94 units plus whatever the safe area leaves free at the top. With a window 1136 high and a
    // safe area as large, the bar is 94; with a safe height of 1092 centred at -22 it is 568 + 94
    // - 546 + 22 = 138.
    return _screen.win_size.y * 0.5f + 94 - _screen.safe_size.y * 0.5f - _screen.safe_position.y;
}

LayoutImage GameLayout::TopBar() const {
    const float t = TopBarHeight();
    // The centre lies half a bar below the window's top, so the bar touches the edge at any
    // height.
    return Sprite("Top", "Images/bg_top", {0, _screen.win_size.y * 0.5f - t * 0.5f},
                  {_screen.win_size.x, t});
}

LayoutImage GameLayout::VideoButton() const {
    return Sprite("VideoButton", "Images/bt_ad",
                  {_screen.win_size.x * 0.5f - 54, TopControlsY(TopBarHeight())});
}

LayoutImage GameLayout::LobbyButton() const {
    return Sprite("LobbyButton", "Images/bt_lobby",
                  {-_screen.win_size.x * 0.5f + 84, TopControlsY(TopBarHeight())});
}

LayoutDigits GameLayout::CreditBox() const {
    const float w = CreditBoxWidth(_screen);
    // The labels are 40 narrower than the box, as in the bet and win boxes, so right-aligned
    // figures end 20 short of its edge.
    return Digits("CreditBox", {3, TopControlsY(TopBarHeight())}, {w, 50}, "CreditNumberBG",
                  "888,888,888,888", "", {w - 40, 100});
}

LayoutImage GameLayout::BuyButton() const {
    // Follows the credit box's half width, so the button moves with the box's right edge: a box of
    // 302 gives x = 188.
    return Sprite("BuyButton", "Images/bt_buy", {CreditBoxWidth(_screen) * 0.5f + 37, 0});
}

LayoutBox GameLayout::Machine(int j) const {
    // The halved machines form a two by two grid. Machine 3 gets x = 306 - 153 = 153 and y = 150 -
    // 120 = 30. The row needs j / 2 as a whole number, so the cast must stay outside the division.
    if (_machines == 4) {
        // Machines 0 and 1 below, 2 and 3 above.
        return {.name = "Machine_" + std::to_string(j),
                .position = {static_cast<float>(j % 2) * 306 - 153,
                             static_cast<float>(j / 2) * 150 - 120},
                .scale = 0.5f};
    }
    return {.name = "Machine_" + std::to_string(j), .position = {0, -40}};
}

float GameLayout::ReelColumn(int i) const {
    // Columns stand at -225, -65 and 95 beside a wheel, else at -195, 0 and 195. The steps of 160
    // and 195 are just under the window widths of 160.72 and 196, so neighbouring windows meet
    // without a gap.
    return _has_wheel ? static_cast<float>(i) * 160 - 225 : static_cast<float>(i) * 195 - 195;
}

LayoutImage GameLayout::ReelWindow(int i) const {
    LayoutImage window = Sprite("Panel", "Images/reel_" + std::to_string(i), {ReelColumn(i), 0},
                                {196 * _s, 280 * _s});
    // The window clips what is inside it, which hides the cells that run past its edges.
    window.is_masked = true;
    return window;
}

LayoutBox GameLayout::ReelElement(int j, int i) const {
    // Keeps its size of 200 and shrinks through the scale, whereas the window and frame multiply
    // their size by it; doing both would shrink it twice.
    return {.name = Numbered("Reel_", j, i), .size = LayoutVec{200, 200}, .scale = _s};
}

LayoutImage GameLayout::ReelFrame(int j, int i) const {
    // Same column and size as ReelWindow, so the cover lies exactly over the opening; change them
    // together.
    return Sprite(Numbered("ReelFrame_", j, i), "Images/reel_cover", {ReelColumn(i), 0},
                  {196 * _s, 280 * _s});
}

LayoutImage GameLayout::UpperBar() const {
    LayoutImage bar =
        Sprite("", ThemeUpperBar(_name), _has_wheel ? LayoutVec{-65, 114.8f} : LayoutVec{0, 140});
    bar.scale = _s;
    return bar;
}

LayoutImage GameLayout::LowerBar() const {
    LayoutImage bar =
        Sprite("", ThemeLowerBar(_name), _has_wheel ? LayoutVec{-65, -114.8f} : LayoutVec{0, -140});
    bar.scale = _s;
    return bar;
}

LayoutImage GameLayout::FlashFrame(int j, int k) const {
    LayoutImage flash = Sprite(Numbered("ReelEffect_", j, k), "Images/reel_effect",
                               {ReelColumn(k), 0}, {256 * _s, 340 * _s});
    // Starts fully transparent; the flash shows once something raises its alpha.
    flash.color = {1, 1, 1, 0};
    return flash;
}

std::vector<LayoutImage> GameLayout::Paylines(int paylines) const {
    // One payline shows one bold line; nine show faint numbered lines.
    const bool is_single = paylines < 2;
    std::vector<LayoutImage> lines;
    // Counts from 1 to match the picture names line_1, line_2 and so on; a count of zero gives an
    // empty list.
    for (int n = 1; n <= paylines; ++n) {
        LayoutImage line =
            Sprite("", is_single ? "Images/line_0" : "Images/line_" + std::to_string(n),
                   _has_wheel ? LayoutVec{-70, 0} : LayoutVec{0, 0});
        line.color = is_single ? PAYLINE_LIT : PAYLINE_DIMMED;
        // The two factors multiply: a single line beside a wheel is drawn at 1.2 * 0.8 = 0.96.
        line.scale = (is_single ? 1.2f : 1.0f) * (_has_wheel ? 0.8f : 1.0f);
        lines.push_back(std::move(line));
    }
    return lines;
}

LayoutImage GameLayout::WheelWindow() const {
    LayoutImage window = Sprite("", "Images/reel_bonus", {240, 0});
    window.is_masked = true;
    return window;
}

LayoutBox GameLayout::WheelElement() const {
    return {.name = "Bonus", .size = LayoutVec{200, 200}};
}

LayoutImage GameLayout::WheelDimmer() const {
    LayoutImage dimmer = Sprite("BonusFade", "Images/reel_bonus", {0, 0});
    // Uses the window's own picture, so the dimming has the same outline as the opening.
    dimmer.color = WHEEL_DIMMED;
    return dimmer;
}

LayoutImage GameLayout::WheelCover() const {
    LayoutImage cover = Sprite("", "Images/reel_bonus_cover", {0, 0});
    cover.color = {0.8f, 0.8f, 0.8f, 1};
    cover.scale = 1.15f;
    return cover;
}

LayoutImage GameLayout::WheelFrame() const {
    LayoutImage frame = Sprite("BonusEffect", "", {240, 0});
    frame.color = WHEEL_FRAME_RESTING;
    // Shares the cover's scale of 1.15 and the window's x of 240; moving or resizing the wheel
    // means changing these together.
    frame.scale = 1.15f;
    return frame;
}

LayoutDigits GameLayout::BetBox() const {
    return Digits("BetBox", {-150, -270}, {240, 56}, "Bet", "8,888,888", "Bet", {200, 60});
}

LayoutLabel GameLayout::BetCaption() const {
    return Caption("BetText", "BET", 25, {200, 60}, CAPTION_OFFSET);
}

std::optional<LayoutLabel> GameLayout::MachineCount() const {
    // The constructor lets through just 1 and 4, so the caption is either absent or "4x".
    if (_machines < 2) return std::nullopt;
    return Caption("", std::to_string(_machines) + "x", 40, {100, 60}, {-80, 0});
}

LayoutDigits GameLayout::WinBox() const {
    return Digits("WinBox", {130, -270}, {280, 56}, "WinNumberBG", "888,888,888", "", {240, 60});
}

LayoutLabel GameLayout::WinCaption() const {
    return Caption("", "WINNINGS", 25, {200, 100}, CAPTION_OFFSET);
}

LayoutImage GameLayout::SpinButton() const {
    return Button("SpinButton", "Images/bt_spin", "Images/bt_spin_on", {220, BOTTOM_ROW});
}

LayoutImage GameLayout::BetUpButton() const {
    return Button("BetPlusButton", "Images/bt_bet+", "Images/bt_bet+_on", {-90, BOTTOM_ROW});
}

LayoutImage GameLayout::BetDownButton() const {
    return Button("BetMinusButton", "Images/bt_bet-", "Images/bt_bet-_on", {-185, BOTTOM_ROW});
}

LayoutImage GameLayout::PaytableButton() const {
    return Button("PaytableButton", "Images/bt_payout", "Images/bt_payout_on", {-270, BOTTOM_ROW});
}

LayoutImage GameLayout::VipSlot() const {
    // Five units below the row of buttons, so it does not use their shared height.
    return Sprite("", "Images/vip_slot", {40, -385});
}

LayoutImage GameLayout::VipCard() const {
    return Sprite("VipCard", "Images/vip_card", {-1, 7});
}

LayoutImage GameLayout::VipIcon(std::string badge) const {
    LayoutImage icon = Sprite("", std::move(badge), {-40, 20});
    icon.scale = 0.8f;
    return icon;
}

LayoutLabel GameLayout::VipPoints(std::string text) const {
    return {.name = "VipPointText",
            .font = LayoutFont::Common,
            .text = std::move(text),
            .font_size = 18,
            .color = VIP_YELLOW,
            .size = {120, 40},
            .align = LayoutAlign::Left,
            .position = {0, -15}};
}

LayoutImage GameLayout::VipGauge() const {
    LayoutImage gauge = Sprite("", "Images/vip_bar_s", {0, -32}, {122, 10});
    // Marks the bar as a gauge; how full it is gets set elsewhere.
    gauge.is_gauge = true;
    return gauge;
}

}  // namespace kestrune
