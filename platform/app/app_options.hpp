#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/rect.hpp"
#include "platform/core/vec2.hpp"
#include "platform/system/result.hpp"

namespace CLI {
class App;
}

namespace kestrune {

// What the command line asks of the runtime. The controller reads seed and data_dir.
struct AppOptions {
    bool is_headless = false;           // --headless: dummy video, software drawing, virtual clock
    std::string script;                 // --script FILE (headless)
    std::optional<std::uint64_t> seed;  // --seed S
    std::string data_dir;               // --data-dir DIR
    std::string assets_dir;             // --assets DIR
    std::optional<Vec2> screen;         // --screen WxH, pixels
    std::optional<Rect> safe;           // --safe X,Y,W,H, pixels, origin lower-left
    std::optional<float> dpi;           // --dpi D
};

// Adds the runtime's flags to a command line; their values are checked as they are parsed.
void AddAppOptions(CLI::App& cli, AppOptions& options);

// An emulated screen's frame is kept in memory, four bytes a pixel, and copied for each
// screenshot: at most 2^25 pixels (128 MiB a frame; an 8K screen, 7680x4320, fits).
inline constexpr std::int64_t MAX_SCREEN_PIXELS = std::int64_t{1} << 25;

// "1080x1920": both from 1 to 16384, and at most MAX_SCREEN_PIXELS in all. Anything else gives
// nothing.
std::optional<Vec2> ParseScreenSize(std::string_view text);
// "0,0,1080,2240": x, y >= 0, width and height from 1 to 16384.
std::optional<Rect> ParseSafeArea(std::string_view text);
// From 1 to 10000 dots per inch.
std::optional<float> ParseDpi(std::string_view text);

// The options as a whole: a failure saying what is wrong when they do not fit together (a safe
// area without an emulated screen or outside it, a script without --headless).
Result<> CheckAppOptions(const AppOptions& options);

}  // namespace kestrune
