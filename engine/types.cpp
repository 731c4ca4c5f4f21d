/*
 * Maps the kinds of win to their text names and back, with the name of kind n stored at n - 1. A
 * value out of range gives an empty view and an unknown name gives an empty optional.
 */
#include "engine/types.hpp"

#include <array>

namespace kestrune {

namespace {

// Must stay in enum order. The double underscores are part of the text, so ParseTypes doesn't
// accept super_triple_bonus.
constexpr std::array<std::string_view, TYPES_COUNT> TYPES_NAMES = {
    "super_triple__diamond",
    "super_triple__bonus",
    "super_double",
    "superx10",
    "superx50",
    "superx100",
    "superx5",
    "superx4",
    "superx3",
    "superx2",
    "triple_seven_rwb",
    "triple_seven_red",
    "triple_seven_white",
    "triple_seven_blue",
    "triple_seven_any",
    "triple_wild",
    "triple_cherry",
    "triple_double",
    "red_white_blue",
    "awesome",
    "trivial",
    "none",
};

}  // namespace

std::string_view TypesName(Types kind) {
    const auto value = static_cast<int32_t>(kind);
    if (value < 1 || value > TYPES_COUNT) return {};
    return TYPES_NAMES[static_cast<size_t>(value - 1)];
}

std::optional<Types> ParseTypes(std::string_view name) {
    for (int32_t i = 0; i < TYPES_COUNT; ++i) {
        if (TYPES_NAMES[static_cast<size_t>(i)] == name) return static_cast<Types>(i + 1);
    }
    return std::nullopt;
}

}  // namespace kestrune
