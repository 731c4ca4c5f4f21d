/*
 * Helpers for the options and paytable screens that work out values, texts and a position from
 * their arguments alone.
 */
#include "screens/options/options_rules.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace kestrune {

int32_t VolumePercent(float volume) {
    if (!(volume > 0)) return 0;  // not a number too
    // Rounded, not cut: 0.256 becomes 26.
    return static_cast<int32_t>(std::lround(std::min(volume, 1.0f) * 100));
}

std::string SwitchCaption(std::string_view word, bool is_on) {
    return std::string(word) + (is_on ? "\nON" : "\nOFF");
}

std::string RatingInvitation(std::string_view product_name) {
    std::string name(product_name);
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return "Are you enjoying '" + name + "'? Please rate '" + name + "'!";
}

Vec2 PaytablePicturePosition(float height) {
    constexpr float TOP_EDGE = 290;
    // The position is the picture's centre: a height of 400 gives y = 90, with the top at 290.
    return {0, TOP_EDGE - height / 2};
}

}  // namespace kestrune
