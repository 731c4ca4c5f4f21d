/*
 * Turns page numbers into content places and back, for a pager whose content moves left as the
 * page number rises. Neighbouring places lie 2 × width apart: three pages with a width of 100 sit
 * at 200, 0 and −200.
 */
#include "screens/lobby/pager_rules.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kestrune {

float PagerRules::ContentX(int32_t page) const {
    return width * static_cast<float>(pages - 2 * page - 1);
}

int32_t PagerRules::RoundedPage(float x) const {
    if (width == 0 || !std::isfinite(x)) return 0;
    // ContentX solved for the page: with three pages and a width of 100, x = −100 gives 1.5, which
    // goes to page 2.
    const float page = (static_cast<float>(pages - 1) - x / width) * 0.5f;
    // Halves to the even neighbour, whatever the floating-point rounding mode.
    const float below = std::floor(page);
    const float fraction = page - below;
    float rounded = below;
    if (fraction > 0.5f || (fraction == 0.5f && std::fmod(below, 2.0f) != 0)) rounded += 1;
    constexpr float LIMIT = 1e9f;
    // Bounded first, because converting a float beyond the range of int32_t is undefined.
    return static_cast<int32_t>(std::clamp(rounded, -LIMIT, LIMIT));
}

int32_t PagerRules::NearestPage(float x) const {
    int32_t nearest = 0;
    float best = std::numeric_limits<float>::infinity();
    for (int32_t k = 0; k < pages; ++k) {
        const float distance = std::abs(x - ContentX(k));
        if (distance < best) {
            best = distance;
            nearest = k;
        }
    }
    return nearest;
}

int32_t PagerRules::Clamped(int32_t page) const {
    return std::clamp(page, 0, std::max(pages - 1, 0));
}

float DragThreshold(float width) {
    return std::min(width * 0.25f, 100.0f);
}

}  // namespace kestrune
