#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <cairo.h>

#include "assets/art/paint.hpp"
#include "tools/bake/resource_list.hpp"
#include "tools/bake/theme_art.hpp"

namespace kestrune::bake {

struct SheetItem {
    std::string path;
    std::string group;
    cairo_surface_t* surface = nullptr;  // not owned
};

// "common", "banners" or the machine's name.
std::string SheetGroup(const Resource& resource, const std::vector<ThemeArt>& themes);

// One PNG per group: every sprite at native size on a checkerboard, labelled with its path.
void WriteContactSheets(const std::filesystem::path& folder, const std::vector<SheetItem>& items,
                        const Fonts& fonts);

}  // namespace kestrune::bake
