/*
 * Builds a temporary folder of small media files for tests, together with the manifest that lists
 * them. Each Add method writes its file and appends one JSON entry to _entries; WriteManifest then
 * writes out the entries gathered so far, so it has to be called after the last addition. The
 * destructor removes the folder with everything in it. Paths go into the JSON unescaped and must
 * not contain quotes or backslashes.
 */
#include "tests/support/asset_folder.hpp"

#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include <SDL.h>
#include <SDL_image.h>

namespace kestrune::testing {
namespace {

Uint32 Pixel(const SDL_Surface* surface, Color color) {
    // Adding 0.5 rounds to the nearest step: 0.5 becomes 128 and 1.0 stays 255. Components must
    // lie between 0 and 1, as nothing clamps them.
    auto byte = [](float v) { return static_cast<Uint8>(v * 255.0f + 0.5f); };
    return SDL_MapRGBA(surface->format, byte(color.r), byte(color.g), byte(color.b), byte(color.a));
}

void WritePng(const std::filesystem::path& file, int width, int height, Color left, Color right) {
    std::filesystem::create_directories(file.parent_path());
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) throw std::runtime_error(SDL_GetError());
    SDL_Rect half{0, 0, width / 2, height};
    // The right colour fills everything first, then the left half is painted over it. At an odd
    // width the right side gets the extra column: 2 and 3 for a width of 5.
    SDL_FillRect(surface, nullptr, Pixel(surface, right));
    SDL_FillRect(surface, &half, Pixel(surface, left));
    const int result = IMG_SavePNG(surface, file.c_str());
    // Freed before the result is checked, so the throw does not leak the surface.
    SDL_FreeSurface(surface);
    if (result != 0) throw std::runtime_error(IMG_GetError());
}

// Lowest byte first, as WAV needs: 44100 is 0xAC44 and comes out as 44 AC 00 00. With two bytes
// the upper half of the value is dropped.
void WriteLittle(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

AssetFolder::AssetFolder() {
    std::random_device seed;
    _dir = std::filesystem::temp_directory_path() /
           ("kestrune-media-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(_dir);
}

AssetFolder::~AssetFolder() {
    std::error_code ignored;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(_dir, ignored);
}

void AssetFolder::AddSprite(const std::string& path, int width, int height, Color color,
                            std::vector<int> border) {
    AddSplitSprite(path, width, height, color, color);
    std::string& entry = _entries.back();
    std::ostringstream text;
    text << "[" << border.at(0) << ", " << border.at(1) << ", " << border.at(2) << ", "
         << border.at(3) << "]";
    // The text searched for must match what AddSplitSprite writes, to the space; otherwise find
    // returns npos and replace throws.
    entry.replace(entry.find("[0, 0, 0, 0]"), 12, text.str());
}

void AssetFolder::AddSplitSprite(const std::string& path, int width, int height, Color left,
                                 Color right) {
    WritePng(_dir / (path + ".png"), width, height, left, right);
    std::ostringstream entry;
    entry << R"({"path": ")" << path << R"(", "kind": "sprite", "file": ")" << path
          << R"(.png", "size": [)" << width << ", " << height << R"(], "border": [0, 0, 0, 0]})";
    _entries.push_back(entry.str());
}

void AssetFolder::AddFont(const std::string& path, const std::filesystem::path& system_font) {
    const std::filesystem::path file = _dir / (path + ".ttf");
    std::filesystem::create_directories(file.parent_path());
    // Throws if the target exists, so a font path can be added only once.
    std::filesystem::copy_file(system_font, file);
    _entries.push_back(R"({"path": ")" + path + R"(", "kind": "font", "file": ")" + path +
                       R"(.ttf"})");
}

void AssetFolder::AddSound(const std::string& path, double seconds) {
    const std::filesystem::path file = _dir / (path + ".wav");
    std::filesystem::create_directories(file.parent_path());
    const std::uint32_t frames = static_cast<std::uint32_t>(seconds * 44100);
    // Four bytes a frame, two channels of 16 bits. Half a second gives 22050 frames and 88200
    // bytes.
    const std::uint32_t data_bytes = frames * 4;
    std::ofstream out(file, std::ios::binary);
    out.write("RIFF", 4);
    // The size counts all that follows it: 4 for WAVE, 24 for the format chunk and 8 for the data
    // chunk's header, plus the samples.
    WriteLittle(out, 36 + data_bytes, 4);
    out.write("WAVEfmt ", 8);
    WriteLittle(out, 16, 4);
    WriteLittle(out, 1, 2);  // PCM
    WriteLittle(out, 2, 2);  // stereo
    WriteLittle(out, 44100, 4);
    WriteLittle(out, 44100 * 4, 4);
    WriteLittle(out, 4, 2);
    WriteLittle(out, 16, 2);
    out.write("data", 4);
    WriteLittle(out, data_bytes, 4);
    const std::string silence(data_bytes, '\0');
    out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
    std::ostringstream entry;
    entry << R"({"path": ")" << path << R"(", "kind": "sound", "file": ")" << path
          << R"(.wav", "seconds": )" << seconds << "}";
    _entries.push_back(entry.str());
}

void AssetFolder::AddBrokenFile(const std::string& path, const std::string& kind,
                                const std::string& file) {
    std::filesystem::create_directories((_dir / file).parent_path());
    std::ofstream(_dir / file) << "not what it claims to be";
    // Left without its closing brace until the end, so that a sprite can still get its size.
    std::string entry =
        R"({"path": ")" + path + R"(", "kind": ")" + kind + R"(", "file": ")" + file + R"(")";
    if (kind == "sprite") entry += R"(, "size": [4, 4])";
    _entries.push_back(entry + "}");
}

void AssetFolder::WriteManifest() const {
    std::ofstream out(_dir / "manifest.json");
    out << "{\"version\": 1, \"resources\": [\n";
    for (size_t i = 0; i < _entries.size(); ++i) {
        // JSON allows no comma after the last entry.
        out << "  " << _entries[i] << (i + 1 < _entries.size() ? ",\n" : "\n");
    }
    out << "]}\n";
}

}  // namespace kestrune::testing
