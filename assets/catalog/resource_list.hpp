#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/catalog/theme_art.hpp"

namespace kestrune::bake {

enum class ResourceKind { Sprite, Font, Sound };

// One line of the resource list, before its braces are expanded.
struct ResourceLine {
    std::string pattern;  // "Images/theme_{theme}/item_{code}"
    ResourceKind kind = ResourceKind::Sprite;
    int width = 0;
    int height = 0;
    std::array<int, 4> border{};  // left, bottom, right, top
    int line_number = 0;
    std::string section;  // from the last "# --- name ---" heading, for contact sheets
};

// One resource to make.
struct Resource {
    std::string path;     // "Images/theme_x5/item_7"
    std::string pattern;  // the line it came from, which picks the drawing
    ResourceKind kind = ResourceKind::Sprite;
    int width = 0;
    int height = 0;
    std::array<int, 4> border{};
    int theme = -1;       // index into the machines, -1 for shared art
    int code = -1;        // strip code or wheel value
    std::string variant;  // what a {a|b} or {A..B} brace chose
    std::string section;
};

// Parses the list text; throws std::runtime_error naming the line of a malformed entry.
std::vector<ResourceLine> ParseResourceList(const std::string& text);
std::vector<ResourceLine> ReadResourceList(const std::filesystem::path& file);

// Expands every brace, in list order; throws on an unknown brace.
std::vector<Resource> ExpandResources(const std::vector<ResourceLine>& lines,
                                      const std::vector<ThemeArt>& themes);

// "Images/x" -> "Images/x.png"; fonts ".ttf" or ".otf" are chosen by the caller.
std::string FileFor(const Resource& resource);

}  // namespace kestrune::bake
