#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kestrune {

// The fourteen machines. The number selects the tables and names the stored keys; the name is
// the machine's art folder.
enum class Theme : int32_t {
    x5 = 1,
    x2345 = 2,
    triple = 3,
    bigbonus = 4,
    deluxe = 5,
    wildcherry = 6,
    tripledouble = 7,
    rwb = 8,
    x10 = 9,
    x50 = 10,
    x100 = 11,
    triple9 = 12,
    triplex4 = 13,
    american = 14,
};

inline constexpr int32_t THEME_COUNT = 14;

// True for the numbers 1 to 14.
constexpr bool IsThemeNumber(int32_t number) {
    return number >= 1 && number <= THEME_COUNT;
}

// "x5", "bigbonus", ...; empty for a number outside 1 to 14.
std::string_view ThemeName(Theme theme);

// The theme of an exact name ("triplex4"), or nothing.
std::optional<Theme> ParseTheme(std::string_view name);

}  // namespace kestrune
