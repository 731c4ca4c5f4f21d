#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrune {

// The sprites of a machine's own art, all in its folder "Images/theme_" + the machine's name
// ("x5", "bigbonus", ...). The one place that spells these paths: the reels, the bonus wheel
// and the game screen ask here.

// The folder itself names the machine's picture in the lobby.
std::string ThemeFolder(std::string_view theme);
std::string ThemeBackground(std::string_view theme);  // "/bg"
std::string ThemeUpperBar(std::string_view theme);    // "/bar1"
std::string ThemeLowerBar(std::string_view theme);    // "/bar2"
std::string ThemePaytable(std::string_view theme);    // "/paytable"

// A symbol cell of the reels: "/item_" + strip code; lit: the same + "_on".
std::string SymbolSprite(std::string_view theme, std::int32_t code);
std::string LitSymbolSprite(std::string_view theme, std::int32_t code);

// A cell of the bonus wheel: "/bonus_" + its multiplier; lit: the same + "_on".
std::string WheelValueSprite(std::string_view theme, std::int32_t value);
std::string LitWheelValueSprite(std::string_view theme, std::int32_t value);

}  // namespace kestrune
