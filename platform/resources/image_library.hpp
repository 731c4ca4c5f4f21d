#pragma once

#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/system/result.hpp"

namespace kestrune {

// The functions of the picture library the sprites and screenshots call. The baker's own
// pictures decode without it, so on the desktop it is loaded with dlopen the first time a
// picture of another kind is read or a picture is written, not with the program: it brings a
// codec library for every format it reads, and loading those is a good share of a start. The
// web page links it in.
struct ImageLibrary {
    // Each of the type the headers give its function.
    decltype(&IMG_Init) init;
    decltype(&IMG_LoadPNG_RW) load_png_rw;
    decltype(&IMG_LoadJPG_RW) load_jpg_rw;
    decltype(&IMG_LoadWEBP_RW) load_webp_rw;
    decltype(&IMG_SavePNG_RW) save_png_rw;
    decltype(&IMG_SaveJPG_RW) save_jpg_rw;

    // The surface written to `file` as a PNG (what IMG_SavePNG does); 0 when it is written.
    int SavePngFile(SDL_Surface* surface, const char* file) const;
};

// The soname loaded: the library these headers are of (Debian's libsdl2-image-2.0-0).
inline constexpr const char* IMAGE_SONAME = "libSDL2_image-2.0.so.0";

// The library `soname` loaded (and kept for the rest of the run) with every function looked
// up, or why not: "... could not be loaded: ..." or "... has no IMG_...". Only loads: its
// decoders are set up by Image().
Result<ImageLibrary> LoadImageLibrary(const std::string& soname);

// The picture library, loaded and its decoders set up (IMG_Init) on the first call, from
// whichever thread asks first (pictures are also decoded on worker threads); nullptr when it
// cannot be loaded: then such pictures do not decode and no picture is written, and the
// first call says why on the log.
const ImageLibrary* Image();

}  // namespace kestrune
