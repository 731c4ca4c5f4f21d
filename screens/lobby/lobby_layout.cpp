/*
 * Works out the lobby's sizes and places from the window, safe area and banner, with y upwards
 * from the centre, and maps themes to pages.
 */
#include "screens/lobby/lobby_layout.hpp"

namespace kestrune {
namespace {

constexpr float PAGES = static_cast<float>(THEME_COUNT);

}  // namespace

int32_t LobbyPageOf(Theme theme) {
    for (std::size_t page = 0; page < LOBBY_ORDER.size(); ++page) {
        if (LOBBY_ORDER[page] == theme) return static_cast<int32_t>(page);
    }
    return 0;
}

int32_t UsableLobbyPage(int32_t stored) {
    return stored >= 0 && stored < THEME_COUNT ? stored : 0;
}

// With a window 1136 high, all of it safe, this gives 94, and TopControlsY 64 - 47 = 17.
float TopBarHeight(const LobbyFrame& f) {
    return f.win_size.y * 0.5f + 94 - f.safe_size.y * 0.5f - f.safe_position.y;
}

float TopControlsY(const LobbyFrame& f) {
    return 64 - TopBarHeight(f) * 0.5f;
}

Vec2 BottomBarSize(const LobbyFrame& f) {
    return {f.win_size.x,
            f.banner_height + f.safe_position.y + (f.win_size.y - f.safe_size.y) * 0.5f + 122};
}

// The edge is at -win_size.y / 2: a height of 222 in 1136 gives -457, and -457 - 111 = -568.
float RestingOnBottomY(const LobbyFrame& f, float height) {
    return (height - f.win_size.y) * 0.5f;
}

Vec2 PatternsSize(const LobbyFrame& f) {
    return {f.win_size.x, f.safe_size.y - 316};
}

Vec2 PatternsPosition(const LobbyFrame& f) {
    return {0, f.safe_position.y + 64};
}

Vec2 SignBoardPosition(const LobbyFrame& f) {
    return {5, (f.safe_size.y - 1136) / 3 + 380};
}

Vec2 ContentSize(const LobbyFrame& f) {
    return {f.win_size.x + PAGES * PAGE_STEP, CONTENT_HEIGHT};
}

// The row is centred: page 0 lies at -2340 and page 13 at 2340.
Vec2 ThemePagePosition(int32_t page) {
    return {PAGE_HALF_STEP + PAGE_STEP * static_cast<float>(page) - PAGES * PAGE_HALF_STEP, 30};
}

}  // namespace kestrune
