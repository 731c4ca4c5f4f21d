/*
 * Turns command-line text into AppOptions in two stages. AddAppOptions registers the flags with
 * CLI11, and its callbacks for --screen, --safe and --dpi run the parsers, turning an empty result
 * into a CLI::ValidationError. CheckAppOptions then compares the options with each other, so it
 * belongs after the whole line is parsed. The flags write through the reference to the caller's
 * AppOptions, which must therefore outlive the parse.
 */
#include "platform/app/app_options.hpp"

#include <charconv>
#include <vector>

#include <CLI/CLI.hpp>

#include "platform/core/screen_geometry.hpp"
#include "platform/system/decimal_number.hpp"

namespace kestrune {

namespace {

// The limit of a single side or offset; whole numbers this small stay exact when cast to float.
constexpr int MAX_PIXELS = 16384;

// The parts are views into `text` and live only as long as its characters. Empty parts are kept,
// so "1080x" gives "1080" and "", and the callers' count of parts catches a missing or extra
// separator.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        // For the last part `at` is npos, and the huge length that results is cut by substr to the
        // end of the text.
        parts.push_back(text.substr(start, at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

}  // namespace

std::optional<Vec2> ParseScreenSize(std::string_view text) {
    const auto parts = Split(text, 'x');
    if (parts.size() != 2) return std::nullopt;
    const auto w = ParseDecimal(parts[0], 1, MAX_PIXELS);
    const auto h = ParseDecimal(parts[1], 1, MAX_PIXELS);
    // The side limits alone are not enough: 16384x16384 passes them but makes 2^28 pixels, while
    // 8192x4096 is exactly 2^25 and is accepted.
    if (!w || !h || std::int64_t{*w} * *h > MAX_SCREEN_PIXELS) return std::nullopt;
    return Vec2{static_cast<float>(*w), static_cast<float>(*h)};
}

std::optional<Rect> ParseSafeArea(std::string_view text) {
    const auto parts = Split(text, ',');
    if (parts.size() != 4) return std::nullopt;
    const auto x = ParseDecimal(parts[0], 0, MAX_PIXELS);
    const auto y = ParseDecimal(parts[1], 0, MAX_PIXELS);
    const auto w = ParseDecimal(parts[2], 1, MAX_PIXELS);
    const auto h = ParseDecimal(parts[3], 1, MAX_PIXELS);
    if (!x || !y || !w || !h) return std::nullopt;
    return Rect{static_cast<float>(*x), static_cast<float>(*y), static_cast<float>(*w),
                static_cast<float>(*h)};
}

std::optional<float> ParseDpi(std::string_view text) {
    float value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so `ptr != end` refuses "320dpi". The
    // range is written negated so that NaN, for which both comparisons are false, is refused too.
    if (error != std::errc() || ptr != end || !(value >= 1 && value <= 10000)) return std::nullopt;
    return value;
}

Result<> CheckAppOptions(const AppOptions& options) {
    if (!options.script.empty() && !options.is_headless)
        return Failure("--script needs --headless");
    if (options.safe) {
        // A safe area belongs to an emulated screen; a desktop window changes size.
        if (!options.screen) return Failure("--safe needs --screen");
        const Vec2 screen = *options.screen;
        const Rect& s = *options.safe;
        // Touching the edge is allowed: on a 1080x1920 screen, 0,100,1080,1820 ends at 1920 and
        // fits, and a height of 1821 does not.
        if (s.x + s.width > screen.x || s.y + s.height > screen.y) {
            return Failure("--safe must lie inside the screen");
        }
    }
    return {};
}

void AddAppOptions(CLI::App& cli, AppOptions& options) {
    cli.add_flag("--headless", options.is_headless,
                 "Run without a window: dummy video driver, software drawing, virtual clock");
    // Not checked here: a script that cannot be read is a script error (status 2).
    cli.add_option("--script", options.script, "Headless: run the commands of FILE, then exit")
        ->type_name("FILE");
    cli.add_option("--seed", options.seed, "Fix the random generator's seed")
        ->type_name("S")
        ->transform(DecimalNumber<std::uint64_t>());
    cli.add_option("--data-dir", options.data_dir, "The player's data folder")->type_name("DIR");
    cli.add_option("--assets", options.assets_dir, "The baked assets folder")->type_name("DIR");
    cli.add_option_function<std::string>(
           "--screen",
           [&options](const std::string& text) {
               options.screen = ParseScreenSize(text);
               if (!options.screen) {
                   throw CLI::ValidationError(
                       "--screen", "expected WxH pixels, each 1 to 16384 and 2^25 pixels at most");
               }
           },
           "Emulate a phone screen of WxH pixels, e.g. 1080x1920")
        ->type_name("WxH");
    cli.add_option_function<std::string>(
           "--safe",
           [&options](const std::string& text) {
               options.safe = ParseSafeArea(text);
               if (!options.safe) throw CLI::ValidationError("--safe", "expected X,Y,W,H pixels");
           },
           "The emulated screen's safe area, origin at its lower-left corner")
        ->type_name("X,Y,W,H");
    cli.add_option_function<std::string>(
           "--dpi",
           [&options](const std::string& text) {
               options.dpi = ParseDpi(text);
               if (!options.dpi) throw CLI::ValidationError("--dpi", "expected 1 to 10000");
           },
           "The emulated screen's dots per inch")
        ->type_name("D");
}

}  // namespace kestrune
