/*
 * Checks how a screen in pixels becomes the design units that the layouts use.
 * ComputeScreenGeometry takes the screen, optionally a safe area, and the dpi, and gives the
 * scale, the frame, the whole window and the safe area. The design shape is 640 x 1136: a narrower
 * screen is scaled to that width, a wider one to that height. Design coordinates start at the
 * centre and grow upwards, while a safe area is measured in pixels from the lower-left corner.
 */
#include "platform/core/screen_geometry.hpp"

#include <limits>

#include <gtest/gtest.h>

namespace kestrune {
namespace {

// Figures to one decimal, as a layout designer reads them.
constexpr float TENTH = 0.05f;

TEST(ScreenGeometry, PhoneFullScreen1080x1920At420Dpi) {
    // 1080 / 1920 is 0.5625, just narrower than 640 / 1136 at 0.5634, so the width rules: 640 /
    // 1080 = 0.5926, and 1920 x 0.5926 = 1137.8.
    const ScreenGeometry g = ComputeScreenGeometry({1080, 1920}, 420);
    EXPECT_NEAR(g.scale, 0.5926f, 1e-4);
    EXPECT_NEAR(g.WIN_SIZE.x, 640, TENTH);
    EXPECT_NEAR(g.WIN_SIZE.y, 1137.8f, TENTH);
    EXPECT_EQ(g.SAFE_SIZE, g.WIN_SIZE);
    EXPECT_EQ(g.SAFE_POSITION, (Vec2{0, 0}));
    EXPECT_NEAR(g.BANNER_HEIGHT, 140, TENTH);
    EXPECT_EQ(DragThresholdPixels(g.dpi), 49);
}

TEST(ScreenGeometry, InsetPhoneKeepsTheSafeAreaBelowTheWindowCentre) {
    // The 100 pixels left out are at the top, so the safe area's centre is 50 pixels below the
    // screen's: -50 x 0.5926 = -29.6.
    const ScreenGeometry g = ComputeScreenGeometry({1080, 2340}, Rect{0, 0, 1080, 2240}, 420);
    EXPECT_NEAR(g.scale, 0.5926f, 1e-4);
    EXPECT_NEAR(g.SAFE_SIZE.x, 640, TENTH);
    EXPECT_NEAR(g.SAFE_SIZE.y, 1327.4f, TENTH);
    EXPECT_NEAR(g.WIN_SIZE.x, 640, TENTH);
    EXPECT_NEAR(g.WIN_SIZE.y, 1386.7f, TENTH);
    EXPECT_NEAR(g.SAFE_POSITION.x, 0, TENTH);
    EXPECT_NEAR(g.SAFE_POSITION.y, -29.6f, TENTH);
}

TEST(ScreenGeometry, WideTabletScalesByHeightAndTheBannerFloorHolds) {
    // 1536 / 2048 is 0.75, wider than the design, so the height rules and the width becomes 1536 x
    // 1136 / 2048 = 852.
    const ScreenGeometry g = ComputeScreenGeometry({1536, 2048}, 264);
    EXPECT_FLOAT_EQ(g.scale, 1136.0f / 2048);
    EXPECT_NEAR(g.WIN_SIZE.x, 852, TENTH);
    EXPECT_NEAR(g.WIN_SIZE.y, 1136, TENTH);
    EXPECT_FLOAT_EQ(g.BANNER_HEIGHT, 100);
}

// Wider than 3:4, the window keeps a portrait frame in its middle: the layouts get the frame,
// the painter the whole window; the safe area stays inside the frame.
TEST(ScreenGeometry, AWideWindowKeepsAPortraitFrameInItsMiddle) {
    // Full HD shows the numbers: the scale is 1136 / 1080, so the window is 2019.6 wide, and the
    // frame is 3/4 of 1136 = 852. In the last case the safe area runs from -1009.8 to 673.2, which
    // covers the frame from -426 to 426, so it is cut to the frame and stays centred.
    const struct {
        const char* what;
        Vec2 screen;
        Rect safe;
        Vec2 frame;
        Vec2 window;
        Vec2 safe_size;
        float safe_x;
    } cases[] = {
        {"phone: the frame is the window",
         {1080, 1920},
         {0, 0, 1080, 1920},
         {640, 1137.8f},
         {640, 1137.8f},
         {640, 1137.8f},
         0},
        {"tablet: just 3:4",
         {1536, 2048},
         {0, 0, 1536, 2048},
         {852, 1136},
         {852, 1136},
         {852, 1136},
         0},
        {"full HD landscape",
         {1920, 1080},
         {0, 0, 1920, 1080},
         {852, 1136},
         {2019.6f, 1136},
         {852, 1136},
         0},
        {"a square window",
         {400, 400},
         {0, 0, 400, 400},
         {852, 1136},
         {1136, 1136},
         {852, 1136},
         0},
        {"a landscape safe area set to one side",
         {1920, 1080},
         {0, 0, 1600, 1080},
         {852, 1136},
         {2019.6f, 1136},
         {852, 1136},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ScreenGeometry g = ComputeScreenGeometry(c.screen, c.safe, 160);
        EXPECT_NEAR(g.WIN_SIZE.x, c.frame.x, TENTH);
        EXPECT_NEAR(g.WIN_SIZE.y, c.frame.y, TENTH);
        EXPECT_NEAR(g.window_size.x, c.window.x, TENTH);
        EXPECT_NEAR(g.window_size.y, c.window.y, TENTH);
        EXPECT_NEAR(g.SAFE_SIZE.x, c.safe_size.x, TENTH);
        EXPECT_NEAR(g.SAFE_SIZE.y, c.safe_size.y, TENTH);
        EXPECT_NEAR(g.SAFE_POSITION.x, c.safe_x, TENTH);
    }
}

TEST(ScreenGeometry, TheAspectBoundaryScalesByWidth) {
    // Exactly the design shape is not wider than it, so the width rules.
    const ScreenGeometry g = ComputeScreenGeometry({640, 1136}, 160);
    EXPECT_FLOAT_EQ(g.scale, 1);
    EXPECT_EQ(g.WIN_SIZE, (Vec2{640, 1136}));
}

TEST(ScreenGeometry, ReportedBannerHeights) {
    const ScreenGeometry g = ComputeScreenGeometry({1080, 1920}, 420);
    struct Case {
        float height;
        bool is_pixel;
        float expected;
    };
    // 150 pixels at scale 0.5926 are 88.9 units, and the expected 93.9 is 5 above that; 150 given
    // in units comes back unchanged. A height of zero, below zero or NaN counts as not reported
    // and gives the computed 140.
    for (const Case& c : {Case{150, true, 93.9f},  // no floor of 100 for a reported height
                          Case{150, false, 150}, Case{0, true, 140}, Case{-3, false, 140},
                          Case{std::numeric_limits<float>::quiet_NaN(), true, 140}}) {
        EXPECT_NEAR(ReportedBannerHeight(g, c.height, c.is_pixel), c.expected, TENTH)
            << c.height << (c.is_pixel ? " px" : " units");
    }
}

TEST(ScreenGeometry, UnusableInputsFallBackInsteadOfDividingByZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A screen without a size is taken as the design shape, and an unusable dpi as 160.
    const ScreenGeometry zero = ComputeScreenGeometry({0, 0}, Rect{0, 0, 0, 0}, nan);
    EXPECT_EQ(zero.WIN_SIZE, (Vec2{640, 1136}));
    EXPECT_FLOAT_EQ(zero.dpi, 160);
    // One unusable side is enough to drop the safe area, and the whole window is then safe.
    const ScreenGeometry no_safe = ComputeScreenGeometry({1080, 1920}, Rect{0, 0, -5, nan}, 420);
    EXPECT_EQ(no_safe.SAFE_SIZE, no_safe.WIN_SIZE);
    EXPECT_EQ(DragThresholdPixels(nan), 0);
    EXPECT_EQ(DragThresholdPixels(-100), 0);
}

// A phone's insets (top notch, bottom home bar, sides in landscape) turned into the safe area,
// whose origin is the lower-left corner: the bottom inset moves it up, the top one only shortens.
TEST(ScreenGeometry, SafeAreaFromInsets) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        Vec2 screen;
        // In the order top, right, bottom, left. The unusable case shows which side is last: its
        // 30 moves x to 30 and leaves 1170 - 30 = 1140 of the width.
        SafeInsets insets;
        Rect expected;
    };
    // With a notch of 141 and a home bar of 102 the height is 2532 - 141 - 102 = 2289 and y is
    // 102. In the last case 60 + 40 uses up the width of 100 and 150 + 50 the height of 200, so
    // the insets of both axes are ignored.
    for (const Case& c : {
             Case{"none", {1170, 2532}, {}, {0, 0, 1170, 2532}},
             Case{"a notch and a home bar", {1170, 2532}, {141, 0, 102, 0}, {0, 102, 1170, 2289}},
             Case{"landscape sides", {2532, 1170}, {0, 141, 63, 141}, {141, 63, 2250, 1107}},
             Case{"unusable insets count as none",
                  {1170, 2532},
                  {nan, -5, inf, 30},
                  {30, 0, 1140, 2532}},
             Case{"insets that leave nothing keep the axis",
                  {100, 200},
                  {150, 60, 50, 40},
                  {0, 0, 100, 200}},
         }) {
        EXPECT_EQ(SafeAreaFromInsets(c.screen, c.insets), c.expected) << c.what;
    }
}

TEST(ScreenGeometry, PixelsAndDesignUnitsMapBothWays) {
    const ScreenGeometry g = ComputeScreenGeometry({1080, 1920}, 420);
    EXPECT_EQ(g.PixelToDesign({540, 960}), (Vec2{0, 0}));
    // Pixels given to PixelToDesign count down from the top, unlike those of a safe area. The top
    // left corner is therefore half the width to the left and half of 1137.8 up.
    const Vec2 top_left = g.PixelToDesign({0, 0});
    EXPECT_NEAR(top_left.x, -320, TENTH);
    EXPECT_NEAR(top_left.y, 568.9f, TENTH);
    const Vec2 back = g.DesignToPixel(top_left);
    EXPECT_NEAR(back.x, 0, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);
}

}  // namespace
}  // namespace kestrune
