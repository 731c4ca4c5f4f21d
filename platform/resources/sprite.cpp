#include "platform/resources/sprite.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

#include <SDL.h>
#include <SDL_image.h>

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

namespace {

std::uint32_t BigEndian(const unsigned char* p, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | p[i];
    return value;
}

// The picture's size from its header, before anything is decoded, so a small file that
// claims a huge picture is refused instead of filling the memory. Other formats: no type.
struct HeaderInfo {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool isPng = false;
    bool isJpeg = false;
};

HeaderInfo ReadHeader(const unsigned char* p, std::size_t size) {
    static constexpr unsigned char PNG[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 24 && std::equal(PNG, PNG + 8, p))
        return {BigEndian(p + 16, 4), BigEndian(p + 20, 4), true, false};
    if (size >= 4 && p[0] == 0xFF && p[1] == 0xD8) {
        std::size_t at = 2;
        while (at + 9 <= size && p[at] == 0xFF) {
            const unsigned char marker = p[at + 1];
            const std::size_t length = BigEndian(p + at + 2, 2);
            const bool is_frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 &&
                                  marker != 0xC8 && marker != 0xCC;
            if (is_frame) return {BigEndian(p + at + 7, 2), BigEndian(p + at + 5, 2), false, true};
            if (length < 2) break;
            at += 2 + length;
        }
    }
    return {};
}

}  // namespace

std::shared_ptr<Sprite> Sprite::Decode(const void* data, std::size_t size) {
    if (data == nullptr || size == 0 || size > MAX_ENCODED_BYTES) return nullptr;
    const HeaderInfo header = ReadHeader(static_cast<const unsigned char*>(data), size);
    // Only PNG and JPEG are taken, and only with a sane size.
    if (!(header.isPng || header.isJpeg) || header.width == 0 || header.height == 0 ||
        header.width > MAX_DECODED_SIDE || header.height > MAX_DECODED_SIDE)
        return nullptr;
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (stream == nullptr) return nullptr;
    // The decoder is chosen by the header, never guessed from the content (a broken
    // JPEG must not be read as some other format).
    SDL_Surface* surface = header.isPng ? IMG_LoadPNG_RW(stream) : IMG_LoadJPG_RW(stream);
    SDL_RWclose(stream);
    std::shared_ptr<Sprite> sprite = FromSurface(surface);
    if (sprite && (static_cast<std::uint32_t>(sprite->Width()) > MAX_DECODED_SIDE ||
                   static_cast<std::uint32_t>(sprite->Height()) > MAX_DECODED_SIDE))
        return nullptr;
    return sprite;
}

std::optional<Sprite::ClaimedSize> Sprite::HeaderSize(const void* data, std::size_t size) {
    if (data == nullptr) return std::nullopt;
    const HeaderInfo header = ReadHeader(static_cast<const unsigned char*>(data), size);
    if (!header.isPng && !header.isJpeg) return std::nullopt;
    return ClaimedSize{header.width, header.height};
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
