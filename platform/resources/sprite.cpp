#include "platform/resources/sprite.hpp"

#include <SDL.h>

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
