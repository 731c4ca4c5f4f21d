#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <cairo.h>

#include "assets/art/paint.hpp"
#include "assets/catalog/theme_art.hpp"

namespace kestrune::bake {

// Mock screens laid out from the baked sprites the way the game places them (640 x 1136 design
// window): the lobby and every machine's game screen at its default stops, so the set can be
// judged as a whole before the screens exist. `sprites` maps resource paths to baked surfaces.
void WriteScreenPreviews(const std::filesystem::path& folder,
                         const std::map<std::string, cairo_surface_t*>& sprites,
                         const std::vector<ThemeArt>& themes, const Fonts& fonts,
                         const std::map<std::string, std::array<int, 4>>& borders);

}  // namespace kestrune::bake
