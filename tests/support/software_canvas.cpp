/*
 * Stacks a surface, a software renderer that draws into it and a painter on top, then takes them
 * down in reverse order.
 */
#include "tests/support/software_canvas.hpp"

namespace kestrune::testing {

SoftwareCanvas::SoftwareCanvas(int width, int height) {
    _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    // Returning early leaves _painter null, which is what IsReady() tests.
    if (_surface == nullptr) return;
    _renderer = SDL_CreateSoftwareRenderer(_surface);
    if (_renderer == nullptr) return;
    _painter = std::make_unique<Painter>(
        _renderer, Vec2{static_cast<float>(width), static_cast<float>(height)}, 1.0f);
}

SoftwareCanvas::~SoftwareCanvas() {
    _painter.reset();
    if (_renderer != nullptr) SDL_DestroyRenderer(_renderer);
    if (_surface != nullptr) SDL_FreeSurface(_surface);
}

}  // namespace kestrune::testing
