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

// Calls f.template operator()<T>() with `theme` as a compile-time value, so code specialised per
// machine is picked once per call rather than branched on inside it; a number outside 1 to 14
// (no machine opened yet) gets T = Theme{}.
template <class F>
decltype(auto) WithTheme(Theme theme, F&& f) {
    switch (theme) {
        case Theme::x5:
            return f.template operator()<Theme::x5>();
        case Theme::x2345:
            return f.template operator()<Theme::x2345>();
        case Theme::triple:
            return f.template operator()<Theme::triple>();
        case Theme::bigbonus:
            return f.template operator()<Theme::bigbonus>();
        case Theme::deluxe:
            return f.template operator()<Theme::deluxe>();
        case Theme::wildcherry:
            return f.template operator()<Theme::wildcherry>();
        case Theme::tripledouble:
            return f.template operator()<Theme::tripledouble>();
        case Theme::rwb:
            return f.template operator()<Theme::rwb>();
        case Theme::x10:
            return f.template operator()<Theme::x10>();
        case Theme::x50:
            return f.template operator()<Theme::x50>();
        case Theme::x100:
            return f.template operator()<Theme::x100>();
        case Theme::triple9:
            return f.template operator()<Theme::triple9>();
        case Theme::triplex4:
            return f.template operator()<Theme::triplex4>();
        case Theme::american:
            return f.template operator()<Theme::american>();
    }
    return f.template operator()<Theme{}>();
}

}  // namespace kestrune
