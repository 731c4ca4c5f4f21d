#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system/result.hpp"

namespace kestrune {

// The window as the player left it, kept between runs in the player's folder: its own size and
// place (what it has when neither maximised nor in full screen, in the desktop's screen
// coordinates), and whether it was maximised or in full screen.
struct WindowState {
    int width = 0;
    int height = 0;
    std::optional<int> x{};  // none: centred
    std::optional<int> y{};
    bool is_maximised = false;
    bool is_full_screen = false;
    friend bool operator==(const WindowState&, const WindowState&) = default;
};

// Small enough for a phone-sized laptop screen, large enough that every button can be hit.
inline constexpr int MIN_WINDOW_WIDTH = 360;
inline constexpr int MIN_WINDOW_HEIGHT = 640;
inline constexpr int MAX_WINDOW_SIDE = 16384;
inline constexpr int MAX_WINDOW_PLACE = 65536;  // a place beyond this many pixels is not kept

inline constexpr std::string_view WINDOW_STATE_FILE = "window.json";

// The file's text: {"width":W,"height":H,"x":X,"y":Y,"maximised":B,"fullScreen":B}.
std::string FormatWindowState(const WindowState& state);
// Nothing for a text that is not one of ours: not a JSON object, a size missing or outside
// MIN_WINDOW_* ... MAX_WINDOW_SIDE, a place that is not a whole number within MAX_WINDOW_PLACE
// (the place alone is then dropped), a switch that is not true or false (read as false).
std::optional<WindowState> ParseWindowState(std::string_view text);

// The state kept in `folder`, nothing when there is none yet, or a failure saying why it cannot
// be used (a damaged file is set aside, never deleted).
Result<std::optional<WindowState>> LoadWindowState(const std::filesystem::path& folder);
// Replaces the file atomically; a failure says what went wrong.
Result<> SaveWindowState(const std::filesystem::path& folder, const WindowState& state);

}  // namespace kestrune
