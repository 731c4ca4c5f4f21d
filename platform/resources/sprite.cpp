#include "platform/resources/sprite.hpp"

#include <cstdint>
#include <utility>

#include <SDL.h>

#include "platform/resources/image_library.hpp"
#include "platform/resources/picture_format.hpp"
#include "platform/resources/png_decode.hpp"
#include "platform/system/logger.hpp"

namespace kestrune {
namespace {

// An opaque picture's RGB bytes with an opaque alpha after each: what SDL's general conversion
// gives, without its pixel-by-pixel format decoding (the lobby's backgrounds are such pictures).
SDL_Surface* OpaqueAsRgba(SDL_Surface* rgb) {
    SDL_Surface* rgba =
        SDL_CreateRGBSurfaceWithFormat(0, rgb->w, rgb->h, 32, SDL_PIXELFORMAT_RGBA32);
    if (rgba == nullptr) return nullptr;
    SDL_SetSurfaceBlendMode(rgba, SDL_BLENDMODE_NONE);  // as converting an opaque picture leaves it
    for (int y = 0; y < rgb->h; ++y) {
        const auto* from = static_cast<const std::uint8_t*>(rgb->pixels) + y * rgb->pitch;
        auto* to = static_cast<std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgb->w; ++x, from += 3, to += 4) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            to[3] = 0xff;
        }
    }
    return rgba;
}

// The surface as 32-bit RGBA, or nullptr (the surface freed) when it cannot be.
SDL_Surface* AsRgba(SDL_Surface* surface) {
    if (surface == nullptr) return nullptr;
    if (surface->format->format == SDL_PIXELFORMAT_RGB24 && !SDL_HasColorKey(surface)) {
        SDL_Surface* converted = OpaqueAsRgba(surface);
        SDL_FreeSurface(surface);
        if (converted == nullptr) return nullptr;
        surface = converted;
    }
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        if (converted == nullptr) return nullptr;
        surface = converted;
    }
    if (surface->w <= 0 || surface->h <= 0) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

}  // namespace

std::shared_ptr<Sprite> Sprite::FromSurface(SDL_Surface* surface, std::string path,
                                            std::array<int, 4> border) {
    surface = AsRgba(surface);
    if (surface == nullptr) return nullptr;
    return std::shared_ptr<Sprite>(new Sprite(surface, std::move(path), border));
}

std::shared_ptr<Sprite> Sprite::Deferred(std::vector<unsigned char> encoded, std::string path,
                                         std::array<int, 4> border, std::uint32_t max_side) {
    if (encoded.empty() || encoded.size() > static_cast<std::size_t>(INT32_MAX)) return nullptr;
    const PictureFormat format = ReadPictureFormat(encoded.data(), encoded.size());
    if (format.kind == PictureFormat::Kind::Other || !format.is_whole || format.width == 0 ||
        format.height == 0 || format.width > max_side || format.height > max_side)
        return nullptr;
    const auto width = static_cast<int>(format.width);
    const auto height = static_cast<int>(format.height);
    return std::shared_ptr<Sprite>(
        new Sprite(std::move(encoded), width, height, std::move(path), border, max_side));
}

SDL_Surface* Sprite::Surface() const {
    if (_surface != nullptr || _encoded.empty() || _is_broken) return _surface;
    SDL_Surface* decoded =
        AsRgba(DecodeSurface(_encoded.data(), _encoded.size(), _max_side, /*is_own=*/true));
    // A decoder that disagrees with the header it was checked by gives nothing, so that what
    // was laid out by the claimed size is never drawn from other pixels.
    if (decoded != nullptr && (decoded->w != _width || decoded->h != _height)) {
        SDL_FreeSurface(decoded);
        decoded = nullptr;
    }
    if (decoded == nullptr) {
        Logger::Log("resources: sprite does not decode", _path);
        _is_broken = true;
    }
    _surface = decoded;
    _is_decoded = true;
    return _surface;
}

void Sprite::ReleasePixels() const {
    if (_encoded.empty() || _surface == nullptr) return;
    SDL_FreeSurface(_surface);
    _surface = nullptr;
}

bool Sprite::DecodeInto(void* pixels, int pitch) const {
    if (_encoded.empty() || _surface != nullptr || _is_broken) return false;
#ifndef __EMSCRIPTEN__
    if (ReadPictureFormat(_encoded.data(), _encoded.size()).kind != PictureFormat::Kind::Png)
        return false;
    if (!DecodeRgbPngInto(_encoded.data(), _encoded.size(), _max_side, /*is_own=*/true,
                          PngTarget{pixels, pitch, _width, _height}))
        return false;
    _is_decoded = true;
    return true;
#else
    (void)pixels;
    (void)pitch;
    return false;
#endif
}

SDL_Surface* Sprite::DecodeSurface(const void* data, std::size_t size, std::uint32_t max_side,
                                   bool is_own) {
    if (data == nullptr || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) return nullptr;
    // A small file may claim a huge picture; the decoder would take the memory first and fail
    // later. Such a claim, like a picture cut short, is refused before decoding.
    const PictureFormat format = ReadPictureFormat(static_cast<const unsigned char*>(data), size);
    if (format.kind == PictureFormat::Kind::Other || !format.is_whole || format.width == 0 ||
        format.height == 0 || format.width > max_side || format.height > max_side)
        return nullptr;
#ifndef __EMSCRIPTEN__
    // The pictures the baker writes, 8-bit RGB or RGBA, are decoded straight into RGBA.
    if (format.kind == PictureFormat::Kind::Png) {
        const PngDecoded png =
            DecodeRgbPng(static_cast<const unsigned char*>(data), size, max_side, is_own);
        if (!png.is_other_kind) return png.surface;
    }
#else
    (void)is_own;
#endif
    // Other pictures (a downloaded banner, a JPEG) take the picture library, loaded now.
    const ImageLibrary* image = Image();
    if (image == nullptr) return nullptr;
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (stream == nullptr) return nullptr;
    // The decoder is chosen by the header, never guessed from the content (a broken
    // JPEG must not be read as some other format).
    SDL_Surface* surface = format.kind == PictureFormat::Kind::Png    ? image->load_png_rw(stream)
                           : format.kind == PictureFormat::Kind::Webp ? image->load_webp_rw(stream)
                                                                      : image->load_jpg_rw(stream);
    SDL_RWclose(stream);
    if (surface != nullptr && (static_cast<std::uint32_t>(surface->w) > max_side ||
                               static_cast<std::uint32_t>(surface->h) > max_side)) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

std::shared_ptr<Sprite> Sprite::Decode(const void* data, std::size_t size) {
    if (size > MAX_ENCODED_BYTES) return nullptr;
    return FromSurface(DecodeSurface(data, size, MAX_DECODED_SIDE));
}

std::optional<Sprite::ClaimedSize> Sprite::HeaderSize(const void* data, std::size_t size) {
    const PictureFormat format = ReadPictureFormat(static_cast<const unsigned char*>(data), size);
    if (format.kind == PictureFormat::Kind::Other) return std::nullopt;
    return ClaimedSize{format.width, format.height};
}

Sprite::Sprite(SDL_Surface* surface, std::string path, std::array<int, 4> border)
    : _surface(surface),
      _path(std::move(path)),
      _width(surface->w),
      _height(surface->h),
      _border(border) {}

Sprite::Sprite(std::vector<unsigned char> encoded, int width, int height, std::string path,
               std::array<int, 4> border, std::uint32_t max_side)
    : _surface(nullptr),
      _encoded(std::move(encoded)),
      _is_decoded(false),
      _max_side(max_side),
      _path(std::move(path)),
      _width(width),
      _height(height),
      _border(border) {}

Sprite::~Sprite() {
    if (_surface != nullptr) SDL_FreeSurface(_surface);
}

}  // namespace kestrune
