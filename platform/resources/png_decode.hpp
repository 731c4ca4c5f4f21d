#pragma once

#include <cstddef>
#include <cstdint>

struct SDL_Surface;

namespace kestrune {

// What DecodeRgbPng made of a PNG picture.
struct PngDecoded {
    SDL_Surface* surface = nullptr;  // RGBA32, the caller's; none when it did not decode
    bool is_other_kind = false;      // not 8-bit RGB or RGBA (palette, grey, 16-bit, a
                                     // transparent colour, interlaced): left to the general decoder
};

// An 8-bit RGB or RGBA picture decoded straight into 32-bit RGBA (an opaque one gets an opaque
// alpha), giving the pixels the general decoder and conversion give. `is_own` skips the
// checksums of the data (a picture of the asset folder, written by the baker and shipped with
// the game); a picture from outside keeps them. Sides over `max_side` are refused.
PngDecoded DecodeRgbPng(const unsigned char* data, std::size_t size, std::uint32_t max_side,
                        bool is_own);

}  // namespace kestrune
