#pragma once

#include <string>
#include <string_view>

#include <SDL.h>

namespace kestrune {

// Whether an OpenGL driver's renderer name ("llvmpipe (LLVM 15.0.6, 256 bits)") is one that
// draws on the CPU: such a driver repaints every pixel of every frame, where the software
// renderer paints only what changed.
bool IsSoftwareRasteriser(std::string_view gl_renderer);

// The OpenGL renderer name of an SDL renderer drawing with OpenGL (its context is current);
// empty for any other renderer.
std::string OpenGlRendererName(SDL_Renderer* renderer);

}  // namespace kestrune
