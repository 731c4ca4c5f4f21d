#include "platform/resources/image_library.hpp"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include "platform/system/logger.hpp"

namespace kestrune {

int ImageLibrary::SavePngFile(SDL_Surface* surface, const char* file) const {
    SDL_RWops* stream = SDL_RWFromFile(file, "wb");
    return stream != nullptr ? save_png_rw(surface, stream, 1) : -1;
}

#ifndef __EMSCRIPTEN__
namespace {

template <class Function>
void Resolve(void* library, const char* name, Function& function, std::string& missing) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    if (function == nullptr && missing.empty()) missing = name;
}

}  // namespace

Result<ImageLibrary> LoadImageLibrary(const std::string& soname) {
    // Never unloaded: the decoders it set up live as long as the process.
    void* library = ::dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* why = ::dlerror();
        return Failure(soname + " could not be loaded: " + (why != nullptr ? why : "unknown"));
    }
    ImageLibrary image{};
    std::string missing;
    Resolve(library, "IMG_Init", image.init, missing);
    Resolve(library, "IMG_LoadPNG_RW", image.load_png_rw, missing);
    Resolve(library, "IMG_LoadJPG_RW", image.load_jpg_rw, missing);
    Resolve(library, "IMG_LoadWEBP_RW", image.load_webp_rw, missing);
    Resolve(library, "IMG_SavePNG_RW", image.save_png_rw, missing);
    Resolve(library, "IMG_SaveJPG_RW", image.save_jpg_rw, missing);
    if (!missing.empty()) return Failure(soname + " has no " + missing);
    return image;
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
