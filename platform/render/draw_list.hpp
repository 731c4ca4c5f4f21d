#pragma once

#include <array>
#include <cstdint>

#include <SDL.h>

#include "platform/render/damage_regions.hpp"
#include "platform/render/texture_cache.hpp"

namespace kestrune {

// One recorded draw call, in pixels, with the clip in force when it was made.
struct DrawCommand {
    enum class Kind : std::uint8_t {
        COPY,           // texture source pixels into an upright target rectangle
        TEXTURED_QUAD,  // texture over four corners (turned or mirrored)
        FILL,           // a blended rectangle of the colour
        FILLED_QUAD,    // a blended quad of the colour
    };
    Kind kind = Kind::COPY;
    SDL_Color color{255, 255, 255, 255};
    TextureCache::Texture texture{};
    SDL_Rect source{};                    // COPY
    SDL_FRect target{};                   // COPY, FILL
    std::array<SDL_FPoint, 4> corners{};  // quads: upper left, upper right, lower right, lower left
    std::array<SDL_FPoint, 4> uv{};       // TEXTURED_QUAD
    PixelRect clip;
    PixelRect bounds;  // every pixel it may touch, within the clip
};

// The pixels a target rectangle or quad may touch: its corners rounded outwards with a pixel
// to spare, so that any renderer's rounding stays inside.
PixelRect CoveredPixels(const SDL_FRect& target);
PixelRect CoveredPixels(const std::array<SDL_FPoint, 4>& corners);

// Folds what a command draws (not where its texture lives in memory) into a running signature.
std::uint64_t Signed(std::uint64_t signature, const DrawCommand& command);

}  // namespace kestrune
