#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/theme.hpp"

namespace kestrune {

// The game screen of one machine as data: where every element sits, how big it is and which
// sprite it shows, computed from the screen geometry, the theme and the number of machines.
// The game view builds the screen from it and the reel showcase builds the reel area from it;
// neither lays the screen out by hand. Standard library and engine/ only, so it is tested
// without SDL.
//
// Units are the design units of the window: the origin is the window's centre, y grows up.
// Every position is the offset of an element's centre from its parent's centre; each function
// says which parent. A size of (0, 0) means the sprite's native size.

struct LayoutVec {
    float x = 0;
    float y = 0;
    friend constexpr bool operator==(LayoutVec, LayoutVec) = default;
};

// Red, green, blue and opacity from 0 to 1.
struct LayoutColor {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
    friend constexpr bool operator==(LayoutColor, LayoutColor) = default;
};

// The three fonts of the element factory.
enum class LayoutFont { Common, Number, Bold };
// Text alignment within a label's box, on its middle line.
enum class LayoutAlign { Left, Centre, Right };

// An element without a picture: a container, a reel, the wheel.
struct LayoutBox {
    std::string name{};  // "" for none
    LayoutVec position{};
    std::optional<LayoutVec> size{};  // none: a container's default size
    float scale = 1;
};

// An image, or the face of a button when it has a pressed sprite. Sliced unless it is a gauge.
struct LayoutImage {
    std::string name{};    // "" for none
    std::string sprite{};  // "" for none
    LayoutVec position{};
    LayoutVec size{};  // (0, 0): the sprite's native size
    float scale = 1;
    LayoutColor color{};
    std::string pressed{};   // a button's sprite while pressed; "" for a plain image
    bool is_masked = false;  // clips what is drawn under it to its rectangle
    bool is_gauge = false;   // filled horizontally from the left
};

struct LayoutLabel {
    std::string name{};  // "" for none
    LayoutFont font = LayoutFont::Common;
    std::string text{};
    int font_size = 0;
    LayoutColor color{};
    LayoutVec size{};  // the box the text is fitted to
    LayoutAlign align = LayoutAlign::Centre;
    LayoutVec position{};
    std::optional<LayoutColor> outline{};
};

// A digit display: a dark box, a row of unlit 8s and the live figure over them. The labels sit
// in the box; the caller fills in the live label's text.
struct LayoutDigits {
    LayoutImage box{};
    LayoutLabel unlit{};
    LayoutLabel live{};
};

// What the layout reads of the screen geometry, in design units.
struct LayoutScreen {
    LayoutVec win_size{640, 1136};
    LayoutVec safe_size{640, 1136};
    LayoutVec safe_position{};  // the safe area's centre relative to the window's centre
    // The whole window when it is wider than win_size (a landscape window): the root's pattern
    // covers it; none (0) is win_size.
    float window_width = 0;
};

class GameLayout {
  public:
    // The window height the art was drawn for; a taller background grows by half the extra.
    static constexpr float DESIGN_HEIGHT = 1136;
    // The bonus wheel's frame animation: every sprite under this folder, at this rate.
    static constexpr std::string_view WHEEL_FRAMES = "Images/bonus_frame";
    static constexpr float WHEEL_FRAMES_PER_SECOND = 5;
    // The wheel's frame animation runs at this rate while the wheel has its turn.
    static constexpr float WHEEL_FRAMES_PER_SECOND_LIT = 7;
    // The dimmer over the wheel: grey while the wheel waits, clear while it has its turn.
    static constexpr LayoutColor WHEEL_DIMMED{0.2f, 0.2f, 0.2f, 0.7f};
    static constexpr LayoutColor WHEEL_UNDIMMED{0.2f, 0.2f, 0.2f, 0};
    // The frame animation's tint while the wheel waits (white while it has its turn).
    static constexpr LayoutColor WHEEL_FRAME_RESTING{1, 1, 1, 0.5f};
    // A payline of a nine-payline machine: faint, and fully lit while its win is shown.
    static constexpr LayoutColor PAYLINE_DIMMED{1, 1, 1, 0.3f};
    static constexpr LayoutColor PAYLINE_LIT{1, 1, 1, 1};

    // Four machines share the screen in two rows at half scale; any other count is laid out as
    // one machine.
    GameLayout(Theme theme, int machines, LayoutScreen screen = {});

    Theme GetTheme() const { return _theme; }
    std::string_view ThemeName() const { return _name; }
    int Machines() const { return _machines; }
    const LayoutScreen& Screen() const { return _screen; }
    // The bonus machine: a wheel beside smaller reels that are shifted left.
    bool HasWheel() const { return _has_wheel; }
    // The reels' scale s: 0.82 beside the wheel, else 1.
    float ReelScale() const { return _s; }

    // --- Root and background (the root under the game view, the rest under the root) ---
    LayoutImage Root() const;
    // The theme's background, `native_size` its sprite's size: grown by half the window's
    // height above the design height and resting on the window's lower edge.
    LayoutImage Background(LayoutVec native_size) const;

    // --- Top bar (under the root); its controls sit 64 units above its lower edge ---
    // T: the bar reaches 94 units below the top of the safe area.
    float TopBarHeight() const;
    LayoutImage TopBar() const;
    LayoutImage VideoButton() const;  // in the bar
    LayoutImage LobbyButton() const;  // in the bar
    LayoutDigits CreditBox() const;   // a button, in the bar
    LayoutImage BuyButton() const;    // in the credit box

    // --- Machines (containers under the root) ---
    LayoutBox Machine(int j) const;
    // Reel i's x offset in its container (y is 0).
    float ReelColumn(int i) const;
    LayoutImage ReelWindow(int i) const;         // in the container, masked
    LayoutBox ReelElement(int j, int i) const;   // in its window
    LayoutImage ReelFrame(int j, int i) const;   // in the container
    LayoutImage UpperBar() const;                // in the container
    LayoutImage LowerBar() const;                // in the container
    LayoutImage FlashFrame(int j, int k) const;  // in the container, clear until it flashes
    // One image per payline played, in payline order, in the container.
    std::vector<LayoutImage> Paylines(int paylines) const;

    // --- The bonus wheel (the bonus machine only; in its container) ---
    LayoutImage WheelWindow() const;  // masked
    LayoutBox WheelElement() const;   // in the wheel window
    LayoutImage WheelDimmer() const;  // in the wheel window
    LayoutImage WheelCover() const;   // in the wheel window
    // The frame animation (WHEEL_FRAMES), hidden until the wheel's turn is over.
    LayoutImage WheelFrame() const;
    // The wheel is built to show its last value in the centre.
    static std::int32_t WheelShift(std::size_t values) {
        return static_cast<std::int32_t>(values) - 1;
    }

    // --- Bet and win displays (under the root) ---
    LayoutDigits BetBox() const;
    LayoutLabel BetCaption() const;                   // in the bet box
    std::optional<LayoutLabel> MachineCount() const;  // "4x" in the bet box, several machines
    LayoutDigits WinBox() const;
    LayoutLabel WinCaption() const;  // in the win box

    // --- Bottom row (under the root) ---
    LayoutImage SpinButton() const;
    LayoutImage BetUpButton() const;
    LayoutImage BetDownButton() const;
    LayoutImage PaytableButton() const;
    LayoutImage VipSlot() const;
    LayoutImage VipCard() const;  // a button, in the slot
    // In the card: the rank's badge `badge`, the points text and the gauge of the way to the
    // next rank.
    LayoutImage VipIcon(std::string badge) const;
    LayoutLabel VipPoints(std::string text) const;
    LayoutImage VipGauge() const;

  private:
    Theme _theme;
    std::string _name;
    int _machines = 1;
    LayoutScreen _screen;
    bool _has_wheel = false;
    float _s = 1;
};

}  // namespace kestrune
