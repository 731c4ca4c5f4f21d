/*
 * Maps theme numbers to names and back through one array, in which the name of theme n stands at n
 * - 1.
 */
#include "engine/theme.hpp"

#include <array>

namespace kestrune {

namespace {

// The order must follow the enum values, since both lookups use nothing but the position.
constexpr std::array<std::string_view, THEME_COUNT> THEME_NAMES = {
    "x5",  "x2345", "triple", "bigbonus", "deluxe",  "wildcherry", "tripledouble",
    "rwb", "x10",   "x50",    "x100",     "triple9", "triplex4",   "american"};

}  // namespace

std::string_view ThemeName(Theme theme) {
    const auto number = static_cast<int32_t>(theme);
    if (!IsThemeNumber(number)) return {};
    return THEME_NAMES[static_cast<size_t>(number - 1)];
}

std::optional<Theme> ParseTheme(std::string_view name) {
    for (int32_t i = 0; i < THEME_COUNT; ++i) {
        // The match is exact, including case.
        if (THEME_NAMES[static_cast<size_t>(i)] == name) return static_cast<Theme>(i + 1);
    }
    return std::nullopt;
}

}  // namespace kestrune
