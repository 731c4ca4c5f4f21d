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

std::uint32_t LittleEndian(const unsigned char* p, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | p[i];
    return value;
}

// A WebP file: "RIFF", the size of what follows, "WEBP", then its first chunk, which gives the
// picture's size: "VP8 " (lossy), "VP8L" (lossless) or "VP8X" (extended: alpha, metadata).
// Whole when every byte the RIFF header counts is there.
PictureFormat ReadWebp(const unsigned char* p, std::size_t size) {
    constexpr std::size_t FIRST_CHUNK_DATA = 20;
    PictureFormat format{.kind = PictureFormat::Kind::Webp};
    if (size < FIRST_CHUNK_DATA + 10) return format;
    const std::uint64_t riff_end = std::uint64_t{LittleEndian(p + 4, 4)} + 8;
    const auto is_chunk = [p](const char(&type)[5]) { return std::equal(type, type + 4, p + 12); };
    const unsigned char* data = p + FIRST_CHUNK_DATA;
    if (is_chunk("VP8X")) {
        format.width = LittleEndian(data + 4, 3) + 1;
        format.height = LittleEndian(data + 7, 3) + 1;
    } else if (is_chunk("VP8L")) {
        if (data[0] != 0x2F) return format;
        const std::uint32_t bits = LittleEndian(data + 1, 4);
        format.width = (bits & 0x3FFF) + 1;
        format.height = ((bits >> 14) & 0x3FFF) + 1;
    } else if (is_chunk("VP8 ")) {
        if (data[3] != 0x9D || data[4] != 0x01 || data[5] != 0x2A) return format;
        format.width = LittleEndian(data + 6, 2) & 0x3FFF;
        format.height = LittleEndian(data + 8, 2) & 0x3FFF;
    } else {
        return format;
    }
    format.is_whole = riff_end <= size && riff_end >= FIRST_CHUNK_DATA + 10;
    return format;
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
    if (size >= 16 && std::equal(p, p + 4, "RIFF") && std::equal(p + 8, p + 12, "WEBP"))
        return ReadWebp(p, size);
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
