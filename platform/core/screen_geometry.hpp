#pragma once

#include "platform/core/rect.hpp"
#include "platform/core/vec2.hpp"

namespace kestrune {

// The layout is made for a portrait window 640 units wide and 1136 high. The scale makes the
// safe area at least that large on both axes, so on screens of other shapes one axis gets
// more units. One design unit is one world unit; the window's centre is the origin, y up.
inline constexpr float DESIGN_WIDTH = 640;
inline constexpr float DESIGN_HEIGHT = 1136;
inline constexpr float DESIGN_ASPECT = 0.5633803f;  // 640 / 1136 in single precision
inline constexpr float DRAG_THRESHOLD_CM = 0.3f;
// The widest the game's frame grows, width over height (a tablet's 3:4). A window wider than
// that (a landscape window, a wide screen in full screen) shows the portrait frame whole in its
// middle, and the screens' own backgrounds fill the sides.
inline constexpr float MAX_FRAME_ASPECT = 0.75f;
inline constexpr float INCH_TO_CM = 2.54f;

struct ScreenGeometry {
    Vec2 screen_px{DESIGN_WIDTH, DESIGN_HEIGHT};      // the whole window, in pixels
    Rect safe_px{0, 0, DESIGN_WIDTH, DESIGN_HEIGHT};  // origin at the window's lower-left corner
    float dpi = 160;
    float scale = 1;  // design units per pixel

    Vec2 SAFE_SIZE{DESIGN_WIDTH, DESIGN_HEIGHT};
    // The frame the game lays out in, centred in the window: the whole window unless that is
    // wider than MAX_FRAME_ASPECT allows.
    Vec2 WIN_SIZE{DESIGN_WIDTH, DESIGN_HEIGHT};
    Vec2 SAFE_POSITION{};  // the safe area's centre relative to the window's centre
    float BANNER_HEIGHT = 100;
    // The whole window in design units: what is painted, and what a screen's background and a
    // pop-up's dimmer cover.
    Vec2 window_size{DESIGN_WIDTH, DESIGN_HEIGHT};

    // Pixels as the window reports them (origin top-left, y down) to design units and back.
    Vec2 PixelToDesign(Vec2 px) const {
        return {(px.x - screen_px.x * 0.5f) * scale, (screen_px.y * 0.5f - px.y) * scale};
    }
    Vec2 DesignToPixel(Vec2 design) const {
        return {design.x / scale + screen_px.x * 0.5f, screen_px.y * 0.5f - design.y / scale};
    }
};

// The geometry of a screen of `screen_px` pixels whose safe area is `safe_px` (pixels, origin
// lower-left) at `dpi` dots per inch. Sizes that are not positive and finite fall back to the
// whole screen, then to 640 x 1136; a dpi that is not fall back to 160.
ScreenGeometry ComputeScreenGeometry(Vec2 screen_px, Rect safe_px, float dpi);
ScreenGeometry ComputeScreenGeometry(Vec2 screen_px, float dpi);

// How far a screen's notch, rounded corners and system bars reach in from each edge, in pixels
// (a page's safe-area insets).
struct SafeInsets {
    float top = 0;
    float right = 0;
    float bottom = 0;
    float left = 0;
    friend constexpr bool operator==(const SafeInsets&, const SafeInsets&) = default;
};

// The safe area those insets leave on a screen of `screen_px` pixels (origin lower-left). An
// inset that is negative or not finite counts as none; insets that would leave nothing on an
// axis give that axis whole.
Rect SafeAreaFromInsets(Vec2 screen_px, SafeInsets insets);

// 90 device-independent points, at most 15 % of the window, at least 100 units.
float DefaultBannerHeight(const ScreenGeometry& geometry);

// The banner height after the banner service reports one: a height in pixels is turned into
// design units plus a margin of 5; no height (<= 0) gives the default.
float ReportedBannerHeight(const ScreenGeometry& geometry, float banner_height, bool is_pixel);

// The drag threshold of the input dispatcher in whole pixels.
int DragThresholdPixels(float dpi, float threshold_cm = DRAG_THRESHOLD_CM);

}  // namespace kestrune
