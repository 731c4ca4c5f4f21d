#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace kestrune {

// Where DecodeWholePng writes the picture's RGBA32 rows, `pitch` bytes apart; no pixels: not
// decoded after all.
struct WholePngTarget {
    void* pixels = nullptr;
    std::size_t pitch = 0;
};

// A picture as the baker writes it (8-bit RGB or RGBA, not interlaced, no transparent colour)
// decoded in one pass: its compressed data inflated whole, then its rows unfiltered into the
// pixels `target` gives for its size (`height` rows `pitch` bytes apart; an opaque picture gets
// an opaque alpha, and its data is inflated into those pixels' own room). Checksums are not
// checked: the pictures are the asset folder's own. False for a picture of another kind, or when
// `target` gives no pixels or too narrow rows; false too when its data does not inflate to
// exactly its rows: `target` is then not asked for a picture with alpha, while an opaque one's
// pixels may be partly written. The general decoder then has its say.
bool DecodeWholePng(const unsigned char* data, std::size_t size, std::uint32_t max_side,
                    const std::function<WholePngTarget(std::uint32_t width, std::uint32_t height,
                                                       bool is_opaque)>& target);

}  // namespace kestrune
