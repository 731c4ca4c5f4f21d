#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace kestrune {

// A TrueType font file held in memory, opened once per pixel size on demand.
class Font {
  public:
    // Gives nullptr when the bytes are not a font SDL_ttf can open.
    static std::shared_ptr<Font> FromBytes(std::vector<unsigned char> bytes, std::string path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Path() const { return _path; }

    // The font at a pixel size (clamped to 1 ... MAX_PIXEL_SIZE); nullptr only if
    // the file cannot be opened at that size.
    TTF_Font* AtSize(int pixel_size) const;

    // Whether the font has a glyph for that character.
    bool HasGlyph(char32_t character) const;

    static constexpr int MAX_PIXEL_SIZE = 1024;

  private:
    Font(std::vector<unsigned char> bytes, std::string path);

    std::vector<unsigned char> _bytes;  // SDL_ttf reads glyphs from here while a size is open
    std::string _path;
    mutable std::map<int, TTF_Font*> _sizes;
};

using FontPtr = std::shared_ptr<const Font>;

}  // namespace kestrune
