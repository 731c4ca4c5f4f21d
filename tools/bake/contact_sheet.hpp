#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include <cairo.h>

#include "assets/art/paint.hpp"
#include "assets/catalog/resource_list.hpp"
#include "assets/catalog/theme_art.hpp"

namespace kestrune::bake {

struct SheetItem {
    std::string path;
    std::string group;
    cairo_surface_t* surface = nullptr;  // not owned
};

// The machine's name for its own art, else the section of the resource list ("win_banners",
// "lobby").
std::string SheetGroup(const Resource& resource, const std::vector<ThemeArt>& themes);

// One PNG per group: every sprite at native size on a checkerboard, labelled with its path.
void WriteContactSheets(const std::filesystem::path& folder, const std::vector<SheetItem>& items,
                        const Fonts& fonts);

// The screenshots of whole screens under `screens` (one folder per screen shape, each picture
// named after its screen's family first: "lobby_alert.png", "game_x5_win.png") laid out as
// one sheet per shape and family, every picture at the same width and labelled with its name,
// in screens/sheets/SHAPE_FAMILY.png. Returns how many pictures the sheets hold.
std::size_t WriteScreenSheets(const std::filesystem::path& screens, const Fonts& fonts);

}  // namespace kestrune::bake
