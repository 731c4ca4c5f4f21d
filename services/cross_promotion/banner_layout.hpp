#pragma once

#include "platform/core/vec2.hpp"

namespace kestrune {

// Where the parts of the cross-promotion picture go. The picture is shown at its pixel size in
// design units, shrunk when needed so it fits within 1 / 1.1 of the window's width and within
// 900 units of height; its buttons sit in its own unscaled units.

inline constexpr float BANNER_MAX_HEIGHT = 900;
inline constexpr float BANNER_WIDTH_MARGIN = 1.1f;  // the window is 1.1 pictures wide at most

// 1 when the picture fits; otherwise 1 / max(1.1 w / window width, h / 900).
float BannerScale(Vec2 win_size, int width, int height);
// The close button at the picture's top right corner: ((w div 2) - 5, (h div 2) - 5).
Vec2 BannerClosePosition(int width, int height);
// The "DOWNLOAD" button 80 units above the picture's bottom edge: (0, 80 - h div 2).
Vec2 BannerDownloadPosition(int height);

}  // namespace kestrune
