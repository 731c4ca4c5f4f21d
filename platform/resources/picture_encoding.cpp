/*
 * Turns a picture into PNG or JPEG bytes in memory. Encode gives the picture library an SDL stream
 * whose callbacks write into a ByteSink on Encode's own stack, and the two public functions differ
 * only in the save call they pass. The sink must outlive the stream, so the encoder closes it
 * before Encode returns.
 */
#include "platform/resources/picture_encoding.hpp"

#include <algorithm>
#include <cstring>

#include <SDL.h>

#include "platform/resources/image_library.hpp"

namespace kestrune {
namespace {

// An SDL stream that writes into a growing byte vector.
struct ByteSink {
    std::vector<std::uint8_t> bytes;
    std::size_t at = 0;
};

ByteSink& SinkOf(SDL_RWops* stream) {
    return *static_cast<ByteSink*>(stream->hidden.unknown.data1);
}

Sint64 SinkSize(SDL_RWops* stream) {
    return static_cast<Sint64>(SinkOf(stream).bytes.size());
}

// Moves the position and leaves the vector's length alone: with 100 bytes held, -4 from
// RW_SEEK_END gives 96. A position below zero is refused and the old one kept.
Sint64 SinkSeek(SDL_RWops* stream, Sint64 offset, int whence) {
    ByteSink& sink = SinkOf(stream);
    Sint64 base = 0;
    if (whence == RW_SEEK_CUR) base = static_cast<Sint64>(sink.at);
    if (whence == RW_SEEK_END) base = static_cast<Sint64>(sink.bytes.size());
    const Sint64 to = base + offset;
    if (to < 0) return -1;
    sink.at = static_cast<std::size_t>(to);
    return to;
}

size_t SinkRead(SDL_RWops* /*stream*/, void* /*data*/, size_t /*size*/, size_t /*count*/) {
    return 0;
}

size_t SinkWrite(SDL_RWops* stream, const void* data, size_t size, size_t count) {
    ByteSink& sink = SinkOf(stream);
    const std::size_t bytes = size * count;
    // Grows only past the end, so a header can be rewritten after a seek back: 8 bytes written at
    // 10 of 50 leave the length at 50.
    if (sink.at + bytes > sink.bytes.size()) sink.bytes.resize(sink.at + bytes);
    std::memcpy(sink.bytes.data() + sink.at, data, bytes);
    sink.at += bytes;
    return count;
}

// Frees the stream alone; the bytes stay in the sink for Encode to return.
int SinkClose(SDL_RWops* stream) {
    SDL_FreeRW(stream);
    return 0;
}

template <class Save>
std::vector<std::uint8_t> Encode(const Sprite& picture, Save save) {
    ByteSink sink;
    // Written by the picture library, loaded at its first use; without it nothing is written.
    const ImageLibrary* image = Image();
    if (image == nullptr) return {};
    SDL_RWops* stream = SDL_AllocRW();
    if (stream == nullptr || picture.Surface() == nullptr) {
        if (stream != nullptr) SDL_FreeRW(stream);
        return {};
    }
    stream->size = SinkSize;
    stream->seek = SinkSeek;
    stream->read = SinkRead;
    stream->write = SinkWrite;
    stream->close = SinkClose;
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = &sink;
    // The encoder closes the stream (freedst = 1), also when it fails.
    if (save(*image, picture.Surface(), stream) != 0) return {};
    // A member is not moved implicitly on return, so without std::move the whole picture would be
    // copied.
    return std::move(sink.bytes);
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Sprite& picture) {
    return Encode(picture, [](const ImageLibrary& image, SDL_Surface* surface, SDL_RWops* stream) {
        return image.save_png_rw(surface, stream, 1);
    });
}

std::vector<std::uint8_t> EncodeJpeg(const Sprite& picture, int quality) {
    const int bounded = std::clamp(quality, 1, 100);
    return Encode(picture,
                  [bounded](const ImageLibrary& image, SDL_Surface* surface, SDL_RWops* stream) {
                      return image.save_jpg_rw(surface, stream, 1, bounded);
                  });
}

}  // namespace kestrune
