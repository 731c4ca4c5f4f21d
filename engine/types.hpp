#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kestrune {

// The kinds of win; a lower value is a better win. The two names with a double underscore keep
// it in their text form ("super_triple__diamond"); C++ reserves such identifiers, so the
// enumerators carry one.
enum class Types : int32_t {
    super_triple_diamond = 1,
    super_triple_bonus = 2,
    super_double = 3,
    superx10 = 4,
    superx50 = 5,
    superx100 = 6,
    superx5 = 7,
    superx4 = 8,
    superx3 = 9,
    superx2 = 10,
    triple_seven_rwb = 11,
    triple_seven_red = 12,
    triple_seven_white = 13,
    triple_seven_blue = 14,
    triple_seven_any = 15,
    triple_wild = 16,
    triple_cherry = 17,
    triple_double = 18,
    red_white_blue = 19,
    awesome = 20,
    trivial = 21,
    none = 22,
};

inline constexpr int32_t TYPES_COUNT = 22;

// The kind's own name as banners and reports show it; empty outside 1 to 22.
std::string_view TypesName(Types kind);

// The kind of an exact name, or nothing.
std::optional<Types> ParseTypes(std::string_view name);

}  // namespace kestrune
