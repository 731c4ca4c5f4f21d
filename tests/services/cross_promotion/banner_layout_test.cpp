#include "services/cross_promotion/banner_layout.hpp"

#include <gtest/gtest.h>

namespace kestrune {
namespace {

TEST(BannerLayout, APictureIsShrunkToFitTheWindowAndNineHundredUnits) {
    const struct {
        Vec2 window;
        int width;
        int height;
        float scale;
    } cases[] = {
        {{640, 1137.8f}, 1000, 500, 640.0f / 1100},         // too wide for the window
        {{640, 1137.8f}, 600, 1200, 0.75f},                 // too tall: 900 / 1200
        {{640, 1137.8f}, 500, 800, 1},                      // fits: kept at its pixel size
        {{640, 1137.8f}, 581, 900, 1},                      // 900 high and 1.1 x 581 < 640
        {{640, 1137.8f}, 582, 900, 640.0f / (1.1f * 582)},  // one pixel wider is too wide
        {{852, 1136}, 700, 700, 1},                         // a tablet's wider window
        {{640, 1137.8f}, 700, 1800, 0.5f},                  // both: the height decides
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(BannerScale(c.window, c.width, c.height), c.scale)
            << c.width << " x " << c.height;
    }
}

TEST(BannerLayout, ButtonsSitInThePicturesOwnUnits) {
    EXPECT_EQ(BannerClosePosition(600, 1200), (Vec2{295, 595}));
    EXPECT_EQ(BannerClosePosition(601, 901), (Vec2{295, 445}));  // halves in whole units
    EXPECT_EQ(BannerDownloadPosition(1200), (Vec2{0, -520}));
    EXPECT_EQ(BannerDownloadPosition(901), (Vec2{0, -370}));
}

}  // namespace
}  // namespace kestrune
