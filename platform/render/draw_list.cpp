/*
 * Works out which pixels a draw may touch and folds draw commands into a 64-bit signature. Both
 * CoveredPixels overloads reduce their shape to its outer edges and leave the rounding to
 * Spanning; Signed packs the fields into words and chains them through Mix, so the order of
 * commands and fields affects the result.
 */
#include "platform/render/draw_list.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

namespace kestrune {

namespace {

int Floor(float value) {
    // Converting a float outside the range of int is undefined, hence the clamp; 1e8 also leaves
    // room for the sums in Spanning.
    return static_cast<int>(std::floor(std::clamp(value, -1.0e8f, 1.0e8f)));
}
int Ceil(float value) {
    return static_cast<int>(std::ceil(std::clamp(value, -1.0e8f, 1.0e8f)));
}

PixelRect Spanning(float left, float top, float right, float bottom) {
    // NaN and infinity give an empty rectangle, as neither can be rounded to a pixel.
    if (!(std::isfinite(left) && std::isfinite(top) && std::isfinite(right) &&
          std::isfinite(bottom)))
        return {};
    // Edges at 2.3 and 5.5 give x0 = 1 and a right edge of 7, so the width is 6.
    const int x0 = Floor(left) - 1;
    const int y0 = Floor(top) - 1;
    return {x0, y0, Ceil(right) + 1 - x0, Ceil(bottom) + 1 - y0};
}

// FNV-1a over 64-bit words: fast, and no padding bytes are read.
std::uint64_t Mix(std::uint64_t signature, std::uint64_t value) {
    return (signature ^ value) * 0x100000001B3ull;
}
std::uint64_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}
std::uint64_t Pair(int a, int b) {
    // Going through uint32_t stops a negative `b` from filling the upper half with sign bits:
    // Pair(1, -1) is 0x00000001FFFFFFFF.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) |
           static_cast<std::uint32_t>(b);
}

}  // namespace

PixelRect CoveredPixels(const SDL_FRect& target) {
    // A negative width or height is allowed: x = 10 with w = -4 spans 6 to 10.
    const float left = std::min(target.x, target.x + target.w);
    const float right = std::max(target.x, target.x + target.w);
    const float top = std::min(target.y, target.y + target.h);
    const float bottom = std::max(target.y, target.y + target.h);
    return Spanning(left, top, right, bottom);
}

PixelRect CoveredPixels(const std::array<SDL_FPoint, 4>& corners) {
    float left = corners[0].x;
    float right = corners[0].x;
    float top = corners[0].y;
    float bottom = corners[0].y;
    for (const SDL_FPoint& p : corners) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    return Spanning(left, top, right, bottom);
}

std::uint64_t Signed(std::uint64_t s, const DrawCommand& c) {
    s = Mix(s, static_cast<std::uint64_t>(c.kind) << 32 | std::uint64_t{c.color.r} << 24 |
                   std::uint64_t{c.color.g} << 16 | std::uint64_t{c.color.b} << 8 | c.color.a);
    s = Mix(s, c.texture.serial);
    s = Mix(s, Pair(c.clip.x, c.clip.y));
    s = Mix(s, Pair(c.clip.w, c.clip.h));
    // Only the geometry its kind uses is mixed in, so leftover values in the other fields change
    // nothing. A new kind needs its own case here.
    switch (c.kind) {
        case DrawCommand::Kind::COPY:
            s = Mix(s, Pair(c.source.x, c.source.y));
            s = Mix(s, Pair(c.source.w, c.source.h));
            [[fallthrough]];
        case DrawCommand::Kind::FILL:
            s = Mix(s, Bits(c.target.x) << 32 | Bits(c.target.y));
            s = Mix(s, Bits(c.target.w) << 32 | Bits(c.target.h));
            break;
        case DrawCommand::Kind::TEXTURED_QUAD:
            for (const SDL_FPoint& p : c.uv)
                s = Mix(s, Bits(p.x) << 32 | Bits(p.y));
            [[fallthrough]];
        case DrawCommand::Kind::FILLED_QUAD:
            for (const SDL_FPoint& p : c.corners)
                s = Mix(s, Bits(p.x) << 32 | Bits(p.y));
            break;
    }
    return s;
}

}  // namespace kestrune
