#pragma once

#include <string>

#include "platform/system/result.hpp"

namespace CLI {
class App;
}

namespace kestrune {

class App;

// The review modes of the game program: `--gallery` (every sprite with its path, paged) and
// `--reels THEME` (a theme's reel sets spinning and stopping as on its game screen). Both run
// in a window or headless with a script, like the game.
struct ShowcaseOptions {
    bool is_gallery = false;
    std::string reels_theme;  // checked against the theme names when parsed
    bool IsRequested() const { return is_gallery || !reels_theme.empty(); }
};

void AddShowcaseOptions(CLI::App& cli, ShowcaseOptions& options);
// A failure saying what is wrong with the review modes asked for (both at once).
Result<> CheckShowcaseOptions(const ShowcaseOptions& options);

// Builds the asked showcase on the app's stage instead of the game's screens; false when
// nothing was asked or the theme is unknown.
bool StartShowcase(App& app, const ShowcaseOptions& options);

}  // namespace kestrune
