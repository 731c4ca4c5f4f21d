#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/theme.hpp"

namespace kestrune {

// What a house ad promotes: one of the machines (its lobby picture), or the shop.
struct HousePromotion {
    std::optional<Theme> machine;  // none: the shop

    bool IsShop() const { return !machine.has_value(); }
    // "Images/theme_triple"; empty for the shop.
    std::string MachinePicture() const;
    friend bool operator==(const HousePromotion&, const HousePromotion&) = default;
};

// The promotions in turn: two machines, in the order of their numbers, then the shop.
class HousePromotions {
  public:
    explicit HousePromotions(int32_t start = 0) : _next(start) {}
    HousePromotion Next();

  private:
    int32_t _next;
};

}  // namespace kestrune
