#pragma once

#include <cstdint>

namespace kestrune {

// RGBA with components from 0 to 1.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    // The screens write colours as 8-bit r, g, b and a fractional alpha.
    static constexpr Color Bytes(std::uint8_t r8, std::uint8_t g8, std::uint8_t b8,
                                 float alpha = 1) {
        return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, alpha};
    }

    friend constexpr Color operator*(Color p, Color q) {
        return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a};
    }
    friend constexpr bool operator==(Color p, Color q) = default;
};

inline constexpr Color WHITE{1, 1, 1, 1};
inline constexpr Color BLACK{0, 0, 0, 1};
inline constexpr Color CLEAR{0, 0, 0, 0};

}  // namespace kestrune
