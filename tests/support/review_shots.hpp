#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/test_game.hpp"

namespace kestrune::testing {

// The pictures of whole screens for people to look at (the kestrune_review_screens target) are
// written by the tests named *Shots, only when KESTRUNE_SHOTS_DIR names a folder: each screen
// shape has a folder of its own there, and each picture's name starts with its screen's family
// ("lobby_", "game_", "shop_", ...), which is how the review sheets group them.

// The folder KESTRUNE_SHOTS_DIR names, or none (the picture tests then skip).
inline std::optional<std::filesystem::path> ShotsFolder() {
    const char* dir = std::getenv("KESTRUNE_SHOTS_DIR");
    if (dir == nullptr || dir[0] == '\0') return std::nullopt;
    return std::filesystem::path(dir);
}

struct ReviewShape {
    std::string name;  // its folder under the shots folder
    TestGameOptions options;
};

// The design window, a 1080 x 1920 phone and a 1080 x 2340 phone whose top 100 pixels are an
// inset (a notch), and a tablet and a full HD screen in landscape (a desktop's full screen, the
// portrait frame in its middle) where they are asked for.
inline std::vector<ReviewShape> ReviewShapes(bool with_tablet = false) {
    std::vector<ReviewShape> shapes = {
        {"design_640x1136", {}},
        {"phone_1080x1920", {.screen = Vec2{1080, 1920}, .dpi = 420}},
        {"inset_1080x2340",
         {.screen = Vec2{1080, 2340}, .safe = Rect{0, 0, 1080, 2240}, .dpi = 420}},
    };
    if (with_tablet) {
        shapes.push_back({"tablet_1536x2048", {.screen = Vec2{1536, 2048}, .dpi = 264}});
        shapes.push_back({"landscape_1920x1080", {.screen = Vec2{1920, 1080}, .dpi = 96}});
    }
    return shapes;
}

// The upright shapes, for the tests that check a screen on each: the design window, the two
// phones and the tablet.
inline std::vector<ReviewShape> UprightShapes() {
    std::vector<ReviewShape> shapes = ReviewShapes(true);
    std::erase_if(shapes,
                  [](const ReviewShape& shape) { return shape.name.starts_with("landscape"); });
    return shapes;
}

// The folder of `shape`'s pictures, made.
inline std::filesystem::path ShapeFolder(const std::filesystem::path& shots,
                                         const ReviewShape& shape) {
    const std::filesystem::path folder = shots / shape.name;
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace kestrune::testing
