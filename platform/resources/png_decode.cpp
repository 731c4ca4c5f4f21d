#include "platform/resources/png_decode.hpp"

#include <csetjmp>
#include <cstring>

#include <SDL.h>
#include <png.h>

namespace kestrune {
namespace {

struct Source {
    const unsigned char* data;
    std::size_t size;
    std::size_t at;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (count > source->size - source->at) png_error(png, "cut short");
    std::memcpy(out, source->data + source->at, count);
    source->at += count;
}

[[noreturn]] void OnError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

}  // namespace

PngDecoded DecodeRgbPng(const unsigned char* data, std::size_t size, std::uint32_t max_side,
                        bool is_own) {
    PngDecoded result;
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
        png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
        png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    }
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int type = png_get_color_type(png, info);
    const bool is_rgb8 = png_get_bit_depth(png, info) == 8 &&
                         (type == PNG_COLOR_TYPE_RGB || type == PNG_COLOR_TYPE_RGB_ALPHA) &&
                         png_get_valid(png, info, PNG_INFO_tRNS) == 0 &&
                         png_get_interlace_type(png, info) == PNG_INTERLACE_NONE;
    if (!is_rgb8 || width == 0 || height == 0 || width > max_side || height > max_side) {
        png_destroy_read_struct(&png, &info, nullptr);
        result.is_other_kind = !is_rgb8;
        return result;
    }
    if (type == PNG_COLOR_TYPE_RGB) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(width), static_cast<int>(height),
                                             32, SDL_PIXELFORMAT_RGBA32);
    rows = static_cast<png_bytep*>(SDL_malloc(sizeof(png_bytep) * height));
    if (surface == nullptr || rows == nullptr) png_error(png, "no memory");
    // An opaque picture is drawn as converting it leaves it: without blending.
    if (type == PNG_COLOR_TYPE_RGB) SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] =
            static_cast<png_bytep>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch;
    png_read_image(png, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    SDL_free(rows);
    result.surface = surface;
    return result;
}

}  // namespace kestrune
