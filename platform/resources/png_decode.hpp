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
// the game) and inflates its data in one pass (DecodeWholePng) when it can; a picture from
// outside keeps them and libpng. Sides over `max_side` are refused.
PngDecoded DecodeRgbPng(const unsigned char* data, std::size_t size, std::uint32_t max_side,
                        bool is_own);

// Where DecodeRgbPngInto writes: `height` rows of `width` RGBA32 pixels, `pitch` bytes apart.
struct PngTarget {
    void* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
};

// The same decoding into pixels the caller already has (a texture's), for a picture that must
// be exactly the target's size. False when it is of another kind, of another size or does not
// decode; the target's pixels may then be partly written.
bool DecodeRgbPngInto(const unsigned char* data, std::size_t size, std::uint32_t max_side,
                      bool is_own, const PngTarget& target);

}  // namespace kestrune
