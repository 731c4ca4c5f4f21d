#pragma once

#include <memory>

#include <SDL.h>

#include "platform/render/painter.hpp"

namespace kestrune::testing {

// A window of width x height units that SDL's software renderer paints one pixel per unit into
// a picture in memory, as headless runs do: for tests and benchmarks that read pixels back.
class SoftwareCanvas {
  public:
    SoftwareCanvas(int width, int height);
    ~SoftwareCanvas();
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    // False when SDL could not make the picture or its renderer (SDL_GetError() tells why).
    bool IsReady() const { return _painter != nullptr; }
    SDL_Renderer* Renderer() const { return _renderer; }
    Painter& GetPainter() { return *_painter; }

  private:
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<Painter> _painter;  // goes before the renderer it draws with
};

}  // namespace kestrune::testing
