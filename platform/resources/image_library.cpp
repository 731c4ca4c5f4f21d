#include "platform/resources/image_library.hpp"

#include <utility>

#ifndef __EMSCRIPTEN__
#include "platform/system/loaded_library.hpp"
#endif

#include "platform/system/logger.hpp"

namespace kestrune {

int ImageLibrary::SavePngFile(SDL_Surface* surface, const char* file) const {
    SDL_RWops* stream = SDL_RWFromFile(file, "wb");
    return stream != nullptr ? save_png_rw(surface, stream, 1) : -1;
}

#ifndef __EMSCRIPTEN__
Result<ImageLibrary> LoadImageLibrary(const std::string& soname) {
    // Never unloaded: the decoders it set up live as long as the process.
    Result<LoadedLibrary> library = LoadedLibrary::Open(soname);
    if (!library) return Failure(std::move(library.error()));
    ImageLibrary image{};
    library->Resolve("IMG_Init", image.init);
    library->Resolve("IMG_LoadPNG_RW", image.load_png_rw);
    library->Resolve("IMG_LoadJPG_RW", image.load_jpg_rw);
    library->Resolve("IMG_LoadWEBP_RW", image.load_webp_rw);
    library->Resolve("IMG_SavePNG_RW", image.save_png_rw);
    library->Resolve("IMG_SaveJPG_RW", image.save_jpg_rw);
    return library->Table(image);
}
#else
// The page links the picture library in.
Result<ImageLibrary> LoadImageLibrary(const std::string&) {
    return ImageLibrary{.init = IMG_Init,
                        .load_png_rw = IMG_LoadPNG_RW,
                        .load_jpg_rw = IMG_LoadJPG_RW,
                        .load_webp_rw = IMG_LoadWEBP_RW,
                        .save_png_rw = IMG_SavePNG_RW,
                        .save_jpg_rw = IMG_SaveJPG_RW};
}
#endif

const ImageLibrary* Image() {
    // A static's first initialisation runs once even when threads race for it.
    static const Result<ImageLibrary> library = [] {
        Result<ImageLibrary> loaded = LoadImageLibrary(IMAGE_SONAME);
        if (!loaded) {
            Logger::Warn("pictures: " + loaded.error() + "; such pictures are not read or written");
        } else if ((loaded->init(IMG_INIT_PNG | IMG_INIT_JPG) & IMG_INIT_PNG) == 0) {
            // The loaders still read what they can; only the log says so.
            Logger::Log("pictures: IMG_Init failed", SDL_GetError());
        }
        return loaded;
    }();
    return library ? &*library : nullptr;
}

}  // namespace kestrune
