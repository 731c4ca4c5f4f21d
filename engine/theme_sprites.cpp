/*
 * Builds the sprite paths of a machine's art by string joining alone; no path is checked against
 * what exists. The picture functions go through InFolder, which adds a slash and a name to
 * ThemeFolder, and the lit variants append to the unlit path, so a change of spelling carries over
 * to both.
 */
#include "engine/theme_sprites.hpp"

namespace kestrune {

namespace {

std::string InFolder(std::string_view theme, std::string_view name) {
    std::string path = ThemeFolder(theme);
    path += '/';
    path += name;
    return path;
}

}  // namespace

std::string ThemeFolder(std::string_view theme) {
    return "Images/theme_" + std::string(theme);
}

std::string ThemeBackground(std::string_view theme) {
    return InFolder(theme, "bg");
}

std::string ThemeUpperBar(std::string_view theme) {
    return InFolder(theme, "bar1");
}

std::string ThemeLowerBar(std::string_view theme) {
    return InFolder(theme, "bar2");
}

std::string ThemePaytable(std::string_view theme) {
    return InFolder(theme, "paytable");
}

std::string SymbolSprite(std::string_view theme, std::int32_t code) {
    // The full strip code is used, nudge digit included: code 41 of deluxe gives
    // Images/theme_deluxe/item_41, not item_40.
    return InFolder(theme, "item_" + std::to_string(code));
}

std::string LitSymbolSprite(std::string_view theme, std::int32_t code) {
    return SymbolSprite(theme, code) + "_on";
}

std::string WheelValueSprite(std::string_view theme, std::int32_t value) {
    return InFolder(theme, "bonus_" + std::to_string(value));
}

std::string LitWheelValueSprite(std::string_view theme, std::int32_t value) {
    return WheelValueSprite(theme, value) + "_on";
}

}  // namespace kestrune
