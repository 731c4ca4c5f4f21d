#pragma once

#include <cstdint>
#include <vector>

#include "platform/resources/sprite.hpp"

namespace kestrune {

// A picture in memory written out as a PNG or a JPEG file's bytes (a downloaded banner kept on
// disk). Empty when the encoder failed. Safe on any thread: each call has its own buffers.
std::vector<std::uint8_t> EncodePng(const Sprite& picture);
// `quality` from 1 to 100; 90 keeps a photograph's detail at a third of the PNG's size.
std::vector<std::uint8_t> EncodeJpeg(const Sprite& picture, int quality = 90);

}  // namespace kestrune
