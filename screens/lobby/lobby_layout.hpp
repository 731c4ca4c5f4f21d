#pragma once

#include <array>
#include <cstdint>

#include "engine/theme.hpp"
#include "platform/core/vec2.hpp"

namespace kestrune {

// The lobby's pages, left to right.
inline constexpr std::array<Theme, THEME_COUNT> LOBBY_ORDER = {
    Theme::american, Theme::x5,         Theme::x2345,        Theme::triple,  Theme::bigbonus,
    Theme::deluxe,   Theme::wildcherry, Theme::tripledouble, Theme::rwb,     Theme::x10,
    Theme::x50,      Theme::x100,       Theme::triple9,      Theme::triplex4};

// The page of a theme in the lobby; 0 for a number that names no theme.
int32_t LobbyPageOf(Theme theme);
// A stored page number the lobby can open at: a damaged one gives the first page.
int32_t UsableLobbyPage(int32_t stored);

// What the lobby is laid out against, in design units.
struct LobbyFrame {
    Vec2 win_size;       // W, H
    Vec2 safe_size;      // SH is its y
    Vec2 safe_position;  // SY is its y
    float banner_height = 100;
    // The whole window's width, wider than W in a landscape window: the lobby's background
    // covers it, the bars and the pictures stay in the frame.
    float window_width = 0;
};

inline constexpr float PAGE_HALF_STEP = 180;  // half the distance between two machine pictures
inline constexpr float PAGE_STEP = 2 * PAGE_HALF_STEP;
inline constexpr float PAGER_HEIGHT = 680;
inline constexpr float CONTENT_HEIGHT = 600;

// The top bar reaches 94 units below the top of the safe area; its controls sit 64 units above
// its lower edge.
float TopBarHeight(const LobbyFrame& frame);
float TopControlsY(const LobbyFrame& frame);
// The bottom bar keeps the banner's height free below its buttons, from the window's bottom.
Vec2 BottomBarSize(const LobbyFrame& frame);
// Where the centre of an element that rests on the window's bottom edge lies.
float RestingOnBottomY(const LobbyFrame& frame, float height);

Vec2 PatternsSize(const LobbyFrame& frame);
Vec2 PatternsPosition(const LobbyFrame& frame);
Vec2 SignBoardPosition(const LobbyFrame& frame);
Vec2 ContentSize(const LobbyFrame& frame);
Vec2 ThemePagePosition(int32_t page);

}  // namespace kestrune
