/*
 * Decodes PNGs of 8-bit RGB or RGBA into 32-bit RGBA pixels, either in a new surface or in memory
 * the caller provides. Both public functions go through Decode, which tries the one-pass decoder
 * first for pictures marked as the program's own and otherwise, or when that does not finish,
 * reads the same bytes from the start with libpng. Errors in libpng come back through setjmp, so
 * whatever must be freed then is held in variables set up before it.
 */
#include "platform/resources/png_decode.hpp"

#include <csetjmp>
#include <cstring>

#include <SDL.h>
#include <png.h>

#include "platform/resources/whole_png.hpp"

namespace kestrune {
namespace {

struct Source {
    const unsigned char* data;
    std::size_t size;
    std::size_t at;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    // Compared with what is left, since `at` never passes `size` and the subtraction cannot wrap:
    // at 96 of 100, a read of 8 exceeds the 4 left and ends the decoding.
    if (count > source->size - source->at) png_error(png, "cut short");
    std::memcpy(out, source->data + source->at, count);
    source->at += count;
}

// libpng requires that an error handler not return; this one jumps to the setjmp in Decode, which
// cleans up and gives back an unfinished Outcome.
[[noreturn]] void OnError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// What Decode made: `is_done` once every row was written.
struct Outcome {
    PngDecoded decoded;
    // Needed beside the surface, which stays null when the rows went into a caller's target.
    bool is_done = false;
};

// Decodes into `target` when it is given (the picture must then be its size), else into a
// new surface.
Outcome Decode(const unsigned char* data, std::size_t size, std::uint32_t max_side, bool is_own,
               const PngTarget* target) {
    Outcome result;
    if (is_own) {
        // The baker's pictures are inflated in one pass; anything else it writes goes on below.
        SDL_Surface* made = nullptr;
        const bool is_whole = DecodeWholePng(
            data, size, max_side,
            [&](std::uint32_t width, std::uint32_t height, bool is_opaque) -> WholePngTarget {
                if (target != nullptr) {
                    if (width != static_cast<std::uint32_t>(target->width) ||
                        height != static_cast<std::uint32_t>(target->height))
                        return {};
                    return {target->pixels, static_cast<std::size_t>(target->pitch)};
                }
                made = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(width),
                                                      static_cast<int>(height), 32,
                                                      SDL_PIXELFORMAT_RGBA32);
                if (made == nullptr) return {};
                if (is_opaque) SDL_SetSurfaceBlendMode(made, SDL_BLENDMODE_NONE);
                return {made->pixels, static_cast<std::size_t>(made->pitch)};
            });
        if (is_whole) {
            result.decoded.surface = made;
            result.is_done = true;
            return result;
        }
        // Drops a surface the first pass made but did not finish; null, when none was made, is
        // accepted.
        SDL_FreeSurface(made);
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (png == nullptr) return result;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return result;
    }
    // Set before the decoder may jump back here, and only read after it did.
    SDL_Surface* volatile surface = nullptr;
    png_bytep* volatile rows = nullptr;
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        SDL_free(rows);
        SDL_FreeSurface(surface);
        return result;
    }
    Source source{data, size, 0};
    png_set_read_fn(png, &source, ReadBytes);
    png_set_user_limits(png, max_side, max_side);
    if (is_own) {
        // For these pictures a chunk whose checksum does not match is used all the same, without a
        // warning.
        png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
        png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    }
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int type = png_get_color_type(png, info);
    // Palette, grey, 16-bit and interlaced pictures are left out, and so is RGB with a tRNS chunk:
    // its transparent colour would be lost under the solid alpha filled in below.
    const bool is_rgb8 = png_get_bit_depth(png, info) == 8 &&
                         (type == PNG_COLOR_TYPE_RGB || type == PNG_COLOR_TYPE_RGB_ALPHA) &&
                         png_get_valid(png, info, PNG_INFO_tRNS) == 0 &&
                         png_get_interlace_type(png, info) == PNG_INTERLACE_NONE;
    const bool is_target_size =
        target == nullptr || (width == static_cast<png_uint_32>(target->width) &&
                              height == static_cast<png_uint_32>(target->height));
    if (!is_rgb8 || width == 0 || height == 0 || width > max_side || height > max_side ||
        !is_target_size) {
        png_destroy_read_struct(&png, &info, nullptr);
        // Tells a picture of another pixel layout from one refused for its size: an RGB picture
        // that does not fit the target leaves this false.
        result.decoded.is_other_kind = !is_rgb8;
        return result;
    }
    // Adds an alpha byte of 255 after each RGB triple, so 10, 20, 30 becomes 10, 20, 30, 255, the
    // byte order of RGBA32. It must be set before png_read_update_info, which works out the new
    // row size.
    if (type == PNG_COLOR_TYPE_RGB) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    auto* pixels = static_cast<png_bytep>(target != nullptr ? target->pixels : nullptr);
    std::size_t pitch = target != nullptr ? static_cast<std::size_t>(target->pitch) : 0;
    if (target == nullptr) {
        surface = SDL_CreateRGBSurfaceWithFormat(
            0, static_cast<int>(width), static_cast<int>(height), 32, SDL_PIXELFORMAT_RGBA32);
        if (surface == nullptr) png_error(png, "no memory");
        // An opaque picture is drawn as converting it leaves it: without blending.
        if (type == PNG_COLOR_TYPE_RGB) SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
        pixels = static_cast<png_bytep>(surface->pixels);
        pitch = static_cast<std::size_t>(surface->pitch);
    }
    rows = static_cast<png_bytep*>(SDL_malloc(sizeof(png_bytep) * height));
    // Each row takes four bytes a pixel, so a picture 100 wide needs a pitch of at least 400. The
    // error jumps back to the setjmp above, which frees the rows and the surface.
    if (pixels == nullptr || pitch < 4u * width || rows == nullptr) png_error(png, "no memory");
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = pixels + static_cast<std::size_t>(y) * pitch;
    png_read_image(png, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    SDL_free(rows);
    result.decoded.surface = surface;
    result.is_done = true;
    return result;
}

}  // namespace

PngDecoded DecodeRgbPng(const unsigned char* data, std::size_t size, std::uint32_t max_side,
                        bool is_own) {
    return Decode(data, size, max_side, is_own, nullptr).decoded;
}

bool DecodeRgbPngInto(const unsigned char* data, std::size_t size, std::uint32_t max_side,
                      bool is_own, const PngTarget& target) {
    // Sizes are compared as unsigned in Decode, where a width of -1 would turn into 4294967295, so
    // they are checked while still signed.
    if (target.pixels == nullptr || target.width <= 0 || target.height <= 0) return false;
    return Decode(data, size, max_side, is_own, &target).is_done;
}

}  // namespace kestrune
