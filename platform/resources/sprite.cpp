#include "platform/resources/sprite.hpp"

#include <cstdint>
#include <utility>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/resources/picture_format.hpp"

namespace kestrune {

std::shared_ptr<Sprite> Sprite::FromSurface(SDL_Surface* surface, std::string path,
                                            std::array<int, 4> border) {
    if (surface == nullptr) return nullptr;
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
    return std::shared_ptr<Sprite>(new Sprite(surface, std::move(path), border));
}

SDL_Surface* Sprite::DecodeSurface(const void* data, std::size_t size, std::uint32_t max_side) {
    if (data == nullptr || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) return nullptr;
    // A small file may claim a huge picture; the decoder would take the memory first and fail
    // later. Such a claim, like a picture cut short, is refused before decoding.
    const PictureFormat format = ReadPictureFormat(static_cast<const unsigned char*>(data), size);
    if (format.kind == PictureFormat::Kind::Other || !format.is_whole || format.width == 0 ||
        format.height == 0 || format.width > max_side || format.height > max_side)
        return nullptr;
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (stream == nullptr) return nullptr;
    // The decoder is chosen by the header, never guessed from the content (a broken
    // JPEG must not be read as some other format).
    SDL_Surface* surface =
        format.kind == PictureFormat::Kind::Png ? IMG_LoadPNG_RW(stream) : IMG_LoadJPG_RW(stream);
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

Sprite::~Sprite() {
    SDL_FreeSurface(_surface);
}

}  // namespace kestrune
