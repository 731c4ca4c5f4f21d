/*
 * Writes real picture and font files into a temporary folder and records one manifest entry for
 * each, so that UI tests load their assets through Resources. The constructor makes the folder,
 * the Add methods put a file in it and append the entry, and MakeResources pairs the folder with a
 * manifest of the entries. File names in the entries are relative to that folder.
 */
#include "tests/support/ui_assets.hpp"

#include <fstream>
#include <stdexcept>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

namespace kestrune::ui_test {

namespace {
// AddFont copies this file, so it has to exist on the machine; copy_file throws when it does not.
const std::filesystem::path SYSTEM_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

UiAssets::UiAssets() {
    // The process id keeps test programs running side by side apart, and the object's address
    // keeps apart two objects alive in one process.
    _dir = std::filesystem::temp_directory_path() /
           ("kestrune-ui-" + std::to_string(::getpid()) + "-" +
            std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(_dir);
}

UiAssets::~UiAssets() {
    // The overload with an error code does not throw on a failed removal, which in a destructor
    // would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(_dir, ignored);
}

void UiAssets::AddSprite(const std::string& path, int width, int height, Color color) {
    const std::string file = path + ".png";
    // A path may contain folders: "ui/button" needs "ui" to exist before the file is written.
    std::filesystem::create_directories((_dir / file).parent_path());
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) throw std::runtime_error(SDL_GetError());
    // Colour parts are scaled from 0..1 to 0..255 and cut down to whole numbers, so 0.5 becomes
    // 127. A part outside 0..1 would not fit the byte.
    SDL_FillRect(surface, nullptr,
                 SDL_MapRGBA(surface->format, static_cast<Uint8>(color.r * 255),
                             static_cast<Uint8>(color.g * 255), static_cast<Uint8>(color.b * 255),
                             static_cast<Uint8>(color.a * 255)));
    const int result = IMG_SavePNG(surface, (_dir / file).c_str());
    // Freed before the result is looked at, so the throw below does not leak the surface.
    SDL_FreeSurface(surface);
    if (result != 0) throw std::runtime_error(SDL_GetError());
    _entries.push_back({.path = path,
                        .kind = ResourceKind::Sprite,
                        .file = file,
                        .width = width,
                        .height = height});
}

// The width and height go only into the manifest entry; they are not compared with what the bytes
// hold, so a test can declare a size for a picture that cannot be decoded.
void UiAssets::AddSpriteFile(const std::string& path, int width, int height,
                             const std::vector<unsigned char>& bytes) {
    const std::string file = path + ".png";
    std::filesystem::create_directories((_dir / file).parent_path());
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // entry is added.
    std::ofstream(_dir / file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    _entries.push_back({.path = path,
                        .kind = ResourceKind::Sprite,
                        .file = file,
                        .width = width,
                        .height = height});
}

void UiAssets::AddFont(const std::string& path) {
    const std::string file = path + ".ttf";
    std::filesystem::create_directories((_dir / file).parent_path());
    // Without overwrite_existing, adding the same path a second time would throw.
    std::filesystem::copy_file(SYSTEM_FONT, _dir / file,
                               std::filesystem::copy_options::overwrite_existing);
    _entries.push_back({.path = path, .kind = ResourceKind::Font, .file = file});
}

std::unique_ptr<Resources> UiAssets::MakeResources() const {
    return std::make_unique<Resources>(_dir, Manifest(_entries));
}

}  // namespace kestrune::ui_test
