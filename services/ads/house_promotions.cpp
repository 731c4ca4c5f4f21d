#include "services/ads/house_promotions.hpp"

namespace kestrune {

std::string HousePromotion::MachinePicture() const {
    if (!machine) return {};
    return "Images/theme_" + std::string(ThemeName(*machine));
}

HousePromotion HousePromotions::Next() {
    // Of every three, the third is the shop; the machines take the other two in turn.
    constexpr int32_t CYCLE = THEME_COUNT / 2 * 3;  // every machine and seven shops
    const int32_t i = _next;
    _next = (_next + 1) % CYCLE;
    if (i % 3 == 2) return {};
    return {static_cast<Theme>(i / 3 * 2 + i % 3 + 1)};
}

}  // namespace kestrune
