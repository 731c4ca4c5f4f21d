#include "platform/resources/picture_format.hpp"

#include <algorithm>

namespace kestrune {

namespace {

constexpr unsigned char PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// A chunk's length field, its type and its checksum around its data.
constexpr std::size_t CHUNK_FRAME = 12;
constexpr std::uint32_t MAX_CHUNK_LENGTH = 0x7FFFFFFF;
constexpr std::uint32_t IHDR_LENGTH = 13;

std::uint32_t BigEndian(const unsigned char* p, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | p[i];
    return value;
}

bool IsType(const unsigned char* chunk, const char (&type)[5]) {
    return std::equal(type, type + 4, chunk + 4);
}

// Walks the chunks the way the decoder reads them: the header chunk first, then chunk after
// chunk until the end chunk. Whole when each of them, with its checksum, is inside the bytes
// and the pixels' chunk came before the end.
bool IsWholePng(const unsigned char* p, std::size_t size) {
    std::size_t at = sizeof PNG_SIGNATURE;
    bool has_pixels = false;
    for (bool is_first = true;; is_first = false) {
        if (size - at < CHUNK_FRAME) return false;
        const std::uint32_t length = BigEndian(p + at, 4);
        if (length > MAX_CHUNK_LENGTH || length > size - at - CHUNK_FRAME) return false;
        const unsigned char* chunk = p + at;
        if (is_first != IsType(chunk, "IHDR")) return false;
        if (is_first && length != IHDR_LENGTH) return false;
        if (IsType(chunk, "IDAT")) has_pixels = true;
        if (IsType(chunk, "IEND")) return has_pixels;
        at += CHUNK_FRAME + length;
    }
}

}  // namespace

PictureFormat ReadPictureFormat(const unsigned char* p, std::size_t size) {
    if (p == nullptr) return {};
    if (size >= 24 && std::equal(PNG_SIGNATURE, PNG_SIGNATURE + 8, p)) {
        return {.kind = PictureFormat::Kind::Png,
                .width = BigEndian(p + 16, 4),
                .height = BigEndian(p + 20, 4),
                .is_whole = IsWholePng(p, size)};
    }
    if (size >= 4 && p[0] == 0xFF && p[1] == 0xD8) {
        // The decoder ends a JPEG cut short as if its end marker had come.
        std::size_t at = 2;
        while (at + 9 <= size && p[at] == 0xFF) {
            const unsigned char marker = p[at + 1];
            const std::size_t length = BigEndian(p + at + 2, 2);
            const bool is_frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 &&
                                  marker != 0xC8 && marker != 0xCC;
            if (is_frame) {
                return {.kind = PictureFormat::Kind::Jpeg,
                        .width = BigEndian(p + at + 7, 2),
                        .height = BigEndian(p + at + 5, 2),
                        .is_whole = true};
            }
            if (length < 2) break;
            at += 2 + length;
        }
        return {.kind = PictureFormat::Kind::Jpeg};
    }
    return {};
}

}  // namespace kestrune
