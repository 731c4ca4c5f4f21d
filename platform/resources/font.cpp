#include "platform/resources/font.hpp"

#include <algorithm>
#include <climits>

#include <SDL_ttf.h>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kestrune {

std::shared_ptr<Font> Font::FromBytes(std::vector<unsigned char> bytes, std::string path) {
    if (bytes.empty()) return nullptr;
    // Each font holds the library open (counted: up here, down in the destructor), so a
    // label may keep its font after the resource cache is gone.
    if (TTF_Init() != 0) return nullptr;
    std::shared_ptr<Font> font(new Font(std::move(bytes), {}, std::move(path)));
    if (font->AtSize(16) == nullptr) return nullptr;
    return font;
}

std::shared_ptr<Font> Font::FromFile(const std::filesystem::path& file, std::string path) {
    if (file.empty() || TTF_Init() != 0) return nullptr;
    std::shared_ptr<Font> font(new Font({}, file, std::move(path)));
#ifndef __EMSCRIPTEN__
    // The glyphs are read from the file's pages rather than through a read for each table
    // the font library looks at.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size > 0 && info.st_size <= INT_MAX) {
        const auto bytes = static_cast<std::size_t>(info.st_size);
        void* mapping = ::mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapping != MAP_FAILED) {
            font->_mapping = mapping;
            font->_mapping_bytes = bytes;
        }
    }
    ::close(fd);
    if (font->_mapping == nullptr) return nullptr;
#endif
    if (font->AtSize(16) == nullptr) return nullptr;
    return font;
}

Font::Font(std::vector<unsigned char> bytes, std::filesystem::path file, std::string path)
    : _bytes(std::move(bytes)), _file(std::move(file)), _path(std::move(path)) {}

// The face is closed before the pages it reads go.
Font::~Font() {
    if (_font != nullptr) TTF_CloseFont(_font);
#ifndef __EMSCRIPTEN__
    if (_mapping != nullptr) ::munmap(_mapping, _mapping_bytes);
#endif
    TTF_Quit();
}

TTF_Font* Font::AtSize(int pixel_size) const {
    pixel_size = std::clamp(pixel_size, 1, MAX_PIXEL_SIZE);
    if (_font == nullptr) {
        SDL_RWops* stream =
            _mapping != nullptr ? SDL_RWFromConstMem(_mapping, static_cast<int>(_mapping_bytes))
            : _file.empty()     ? SDL_RWFromConstMem(_bytes.data(), static_cast<int>(_bytes.size()))
                                : SDL_RWFromFile(_file.c_str(), "rb");
        _font = stream ? TTF_OpenFontRW(stream, /*freesrc=*/1, pixel_size) : nullptr;
        if (_font == nullptr) return nullptr;
        _size = pixel_size;
        return _font;
    }
    // Opening the font gives it its size the same way, so the glyphs are the same pixels.
    if (pixel_size != _size) {
        if (TTF_SetFontSize(_font, pixel_size) != 0) return nullptr;
        _size = pixel_size;
    }
    return _font;
}

bool Font::HasGlyph(char32_t character) const {
    TTF_Font* font = AtSize(_size > 0 ? _size : 16);
    return font != nullptr && TTF_GlyphIsProvided32(font, static_cast<Uint32>(character)) != 0;
}

}  // namespace kestrune
