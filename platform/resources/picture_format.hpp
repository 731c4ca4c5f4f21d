#pragma once

#include <cstddef>
#include <cstdint>

namespace kestrune {

// What a picture's bytes are, read before any decoder sees them: PNG or JPEG, and the size its
// header claims. A PNG is only whole when every chunk from its header to its end chunk lies
// inside the bytes: the picture library reads a chunk cut short as if the missing bytes were
// there, and a cut-off download must not reach it.
struct PictureFormat {
    enum class Kind { Other, Png, Jpeg };
    Kind kind = Kind::Other;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool is_whole = false;  // PNG: every chunk complete up to the end chunk; JPEG: always
};

PictureFormat ReadPictureFormat(const unsigned char* data, std::size_t size);

}  // namespace kestrune
