/*
 * Turns a window's pixel size, safe area and dpi into the design-unit sizes of the layout.
 * Unusable input is replaced first, then one scale is chosen, and the sizes, positions and banner
 * height are derived from it in that order. The banner functions take a finished geometry, since
 * they read its scale, dpi and frame height.
 */
#include "platform/core/screen_geometry.hpp"

#include <algorithm>
#include <cmath>

namespace kestrune {

namespace {

bool IsUsable(float v) {
    return std::isfinite(v) && v > 0;
}

}  // namespace

ScreenGeometry ComputeScreenGeometry(Vec2 screen_px, Rect safe_px, float dpi) {
    ScreenGeometry g;
    // One bad axis replaces both, so the aspect below never mixes a real size with a default one.
    if (!IsUsable(screen_px.x) || !IsUsable(screen_px.y)) screen_px = {DESIGN_WIDTH, DESIGN_HEIGHT};
    const bool is_safe_usable = IsUsable(safe_px.width) && IsUsable(safe_px.height) &&
                                std::isfinite(safe_px.x) && std::isfinite(safe_px.y);
    if (!is_safe_usable) safe_px = {0, 0, screen_px.x, screen_px.y};
    g.screen_px = screen_px;
    g.safe_px = safe_px;
    g.dpi = IsUsable(dpi) ? dpi : 160.0f;

    const float width = safe_px.width;
    const float height = safe_px.height;
    // 1920 x 1080 has aspect 1.78, so the height decides: scale 1136 / 1080 = 1.052, a window of
    // about 2020 x 1136 units and a frame 852 wide.
    g.scale = width / height > DESIGN_ASPECT ? DESIGN_HEIGHT / height : DESIGN_WIDTH / width;

    g.SAFE_SIZE = Vec2{width, height} * g.scale;
    g.window_size = screen_px * g.scale;
    g.SAFE_POSITION = Vec2{safe_px.x, safe_px.y} * g.scale - (g.window_size - g.SAFE_SIZE) * 0.5f;
    // A wide window keeps a portrait frame in its middle; the safe area stays inside it.
    const float frame_width =
        std::min(g.window_size.x, std::max(DESIGN_WIDTH, MAX_FRAME_ASPECT * g.window_size.y));
    g.WIN_SIZE = {frame_width, g.window_size.y};
    if (g.SAFE_SIZE.x > frame_width) g.SAFE_SIZE.x = frame_width;
    const float reach = (frame_width - g.SAFE_SIZE.x) * 0.5f;
    // The safe width was cut to the frame first, so reach is not negative and the clamp's bounds
    // are in order.
    g.SAFE_POSITION.x = std::clamp(g.SAFE_POSITION.x, -reach, reach);
    g.BANNER_HEIGHT = DefaultBannerHeight(g);
    return g;
}

ScreenGeometry ComputeScreenGeometry(Vec2 screen_px, float dpi) {
    return ComputeScreenGeometry(screen_px, Rect{0, 0, screen_px.x, screen_px.y}, dpi);
}

Rect SafeAreaFromInsets(Vec2 screen_px, SafeInsets insets) {
    auto usable = [](float inset) { return IsUsable(inset) ? inset : 0.0f; };
    Rect safe{0, 0, screen_px.x, screen_px.y};
    const float left = usable(insets.left);
    const float right = usable(insets.right);
    if (left + right < screen_px.x) safe = {left, safe.y, screen_px.x - left - right, safe.height};
    const float top = usable(insets.top);
    const float bottom = usable(insets.bottom);
    // The origin is at the bottom, so the bottom inset becomes y: 1920 high with top 100 and
    // bottom 50 gives y 50, height 1770.
    if (top + bottom < screen_px.y) safe = {safe.x, bottom, safe.width, screen_px.y - top - bottom};
    return safe;
}

float DefaultBannerHeight(const ScreenGeometry& g) {
    return std::max(100.0f, std::min(g.scale * g.dpi * 90 / 160, 0.15f * g.WIN_SIZE.y));
}

float ReportedBannerHeight(const ScreenGeometry& g, float banner_height, bool is_pixel) {
    if (!std::isfinite(banner_height)) banner_height = 0;
    if (banner_height > 0 && is_pixel) {
        banner_height = g.WIN_SIZE.y * banner_height / g.screen_px.y + 5;
    }
    if (banner_height <= 0) banner_height = DefaultBannerHeight(g);
    return banner_height;
}

int DragThresholdPixels(float dpi, float threshold_cm) {
    // Single precision, as the threshold was always computed, then cut toward zero.
    const float px = threshold_cm * dpi / INCH_TO_CM;
    if (!std::isfinite(px) || px <= 0) return 0;
    // 0.3 cm at 160 dpi is 18.9 pixels, which gives 18; the cap keeps a huge value within int's
    // range for the cast.
    return static_cast<int>(std::min(px, 1.0e6f));
}

}  // namespace kestrune
