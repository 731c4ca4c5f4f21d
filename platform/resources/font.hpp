#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace kestrune {

// A TrueType font file held in memory, opened once and set to each pixel size as it is asked
// for: one open face per file, however many sizes the labels fit their text at (each open size
// would hold its own copy of the font's tables).
class Font {
  public:
    // Gives nullptr when the bytes are not a font SDL_ttf can open.
    static std::shared_ptr<Font> FromBytes(std::vector<unsigned char> bytes, std::string path);
    // A font file of the asset folder, read as its glyphs are asked for rather than held whole:
    // mapped read-only while the font lives, so that only the pages of the glyphs drawn are
    // ever read (the web page, without mappings, reads the open file). nullptr when the file
    // is missing, empty or not a font.
    static std::shared_ptr<Font> FromFile(const std::filesystem::path& file, std::string path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Path() const { return _path; }
    // A stand-in holds some of the characters of a font file still to come (Resources gives it
    // until the file has come); whoever holds one asks for the font again once files come.
    void MarkStandIn() { _is_stand_in = true; }
    bool IsStandIn() const { return _is_stand_in; }

    // The font at a pixel size (clamped to 1 ... MAX_PIXEL_SIZE); nullptr only if
    // the file cannot be opened at that size. The handle is the font's one: it keeps that size
    // until the next AtSize, so use it before asking for another size.
    TTF_Font* AtSize(int pixel_size) const;

    // Whether the font has a glyph for that character.
    bool HasGlyph(char32_t character) const;

    static constexpr int MAX_PIXEL_SIZE = 1024;

  private:
    Font(std::vector<unsigned char> bytes, std::filesystem::path file, std::string path);

    std::vector<unsigned char> _bytes;  // SDL_ttf reads glyphs from here while a size is open
    std::filesystem::path _file;        // or from this file, when there are no bytes
    void* _mapping = nullptr;           // the file's pages, when it is mapped
    std::size_t _mapping_bytes = 0;
    std::string _path;
    mutable TTF_Font* _font = nullptr;
    mutable int _size = 0;
    bool _is_stand_in = false;
};

using FontPtr = std::shared_ptr<const Font>;

}  // namespace kestrune
