#pragma once

#include <cstddef>
#include <cstdint>

namespace kestrune {

// What a picture's bytes are, read before any decoder sees them: PNG, JPEG or WebP (the web
// build's set), and the size its header claims. A PNG is only whole when every chunk from its
// header to its end chunk lies inside the bytes: the picture library reads a chunk cut short as if
// the missing bytes were there, and a cut-off download must not reach it.
struct PictureFormat {
    enum class Kind { Other, Png, Jpeg, Webp };
    Kind kind = Kind::Other;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // PNG: every chunk complete up to the end chunk; JPEG: always; WebP: the whole file its
    // header counts is there.
    bool is_whole = false;
};

PictureFormat ReadPictureFormat(const unsigned char* data, std::size_t size);

}  // namespace kestrune
