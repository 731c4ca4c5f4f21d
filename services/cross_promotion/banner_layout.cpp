/*
 * Works out, from sizes alone, how far the banner shrinks and where its two buttons sit, measured
 * from the picture's centre.
 */
#include "services/cross_promotion/banner_layout.hpp"

#include <algorithm>

namespace kestrune {

float BannerScale(Vec2 win_size, int width, int height) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    if (!(win_size.x < BANNER_WIDTH_MARGIN * w || h > BANNER_MAX_HEIGHT)) return 1;
    // The tighter limit decides: 1200x600 in a 1080-wide window gives max(1.222, 0.667), so the
    // scale is about 0.82.
    return 1 / std::max(BANNER_WIDTH_MARGIN * w / win_size.x, h / BANNER_MAX_HEIGHT);
}

Vec2 BannerClosePosition(int width, int height) {
    return {static_cast<float>(width / 2 - 5), static_cast<float>(height / 2 - 5)};
}

Vec2 BannerDownloadPosition(int height) {
    return {0, static_cast<float>(80 - height / 2)};
}

}  // namespace kestrune
