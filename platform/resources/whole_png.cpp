#include "platform/resources/whole_png.hpp"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <libdeflate.h>

namespace kestrune {
namespace {

constexpr unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::size_t CHUNK_OVERHEAD = 12;  // length, type, checksum

std::uint32_t BigEndian(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

bool IsType(const unsigned char* type, const char* name) {
    return std::memcmp(type, name, 4) == 0;
}

// What the chunks say: the header's figures and where the compressed data lies.
struct Chunks {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int channels = 0;  // 3: RGB, 4: RGBA
    std::vector<std::pair<const unsigned char*, std::size_t>> data;
};

// False for anything but a picture of the one kind, its chunks whole up to the end chunk.
bool ReadChunks(const unsigned char* bytes, std::size_t size, Chunks& chunks) {
    if (size < sizeof(SIGNATURE) || std::memcmp(bytes, SIGNATURE, sizeof(SIGNATURE)) != 0)
        return false;
    std::size_t at = sizeof(SIGNATURE);
    bool is_data_over = false;
    for (bool is_first = true;; is_first = false) {
        if (size - at < CHUNK_OVERHEAD) return false;
        const std::size_t length = BigEndian(bytes + at);
        const unsigned char* type = bytes + at + 4;
        const unsigned char* body = bytes + at + 8;
        if (length > size - at - CHUNK_OVERHEAD) return false;
        at += CHUNK_OVERHEAD + length;
        if (is_first != IsType(type, "IHDR")) return false;
        if (is_first) {
            // 8-bit, RGB (2) or RGBA (6), the one compression and filter method, not interlaced.
            if (length != 13 || body[8] != 8 || (body[9] != 2 && body[9] != 6) || body[10] != 0 ||
                body[11] != 0 || body[12] != 0)
                return false;
            chunks.width = BigEndian(body);
            chunks.height = BigEndian(body + 4);
            chunks.channels = body[9] == 6 ? 4 : 3;
        } else if (IsType(type, "IDAT")) {
            // The data comes in one run of chunks.
            if (is_data_over) return false;
            chunks.data.emplace_back(body, length);
        } else if (IsType(type, "IEND")) {
            return !chunks.data.empty();
        } else {
            if (!chunks.data.empty()) is_data_over = true;
            // A transparent colour, or a chunk the picture cannot be read without.
            if (IsType(type, "tRNS") || ((type[0] & 0x20) == 0 && !IsType(type, "PLTE")))
                return false;
        }
    }
}

int Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// One row's filtered bytes (`CHANNELS` a pixel) back to pixels of four bytes, `above` the row
// before it (zeros above the first). An opaque row may lie in the same room it is unfiltered
// into, ahead of it: each pixel's bytes are read before its own are written. Each filter has a
// loop of its own: the common ones (none,
// the pixel to the left, the one above) stay plain byte sums.
template <int CHANNELS>
void Unfilter(unsigned char filter, const unsigned char* from, unsigned char* to,
              const unsigned char* above, std::uint32_t width) {
    const auto each = [&](auto predict) {
        // The first pixel has none to its left; the rest take no test for it.
        for (int i = 0; i < CHANNELS; ++i)
            to[i] = static_cast<unsigned char>(from[i] + predict(0, above[i], 0));
        if constexpr (CHANNELS == 3) to[3] = 0xff;
        for (std::uint32_t x = 1; x < width; ++x) {
            const unsigned char* in = from + x * CHANNELS;
            unsigned char* pixel = to + x * 4;
            const unsigned char* up = above + x * 4;
            for (int i = 0; i < CHANNELS; ++i)
                pixel[i] =
                    static_cast<unsigned char>(in[i] + predict(pixel[i - 4], up[i], up[i - 4]));
            if constexpr (CHANNELS == 3) pixel[3] = 0xff;
        }
    };
    if constexpr (CHANNELS == 4) {
        // The rows of the baker's pictures with alpha are mostly these: whole rows at once, the
        // pixel to the left four bytes added at a time.
        const std::size_t bytes = std::size_t{width} * 4;
        if (filter == 0) {
            std::memcpy(to, from, bytes);
            return;
        }
        if (filter == 2) {
            for (std::size_t i = 0; i < bytes; ++i)
                to[i] = static_cast<unsigned char>(from[i] + above[i]);
            return;
        }
        if (filter == 1) {
            std::uint32_t left = 0;
            for (std::size_t i = 0; i < bytes; i += 4) {
                std::uint32_t value = 0;
                std::memcpy(&value, from + i, 4);
                // Four byte sums, no carry from one into the next.
                left =
                    ((value & 0x7f7f7f7fu) + (left & 0x7f7f7f7fu)) ^ ((value ^ left) & 0x80808080u);
                std::memcpy(to + i, &left, 4);
            }
            return;
        }
    }
    switch (filter) {
        case 0:
            each([](int, int, int) { return 0; });
            break;
        case 1:
            each([](int a, int, int) { return a; });
            break;
        case 2:
            each([](int, int b, int) { return b; });
            break;
        case 3:
            each([](int a, int b, int) { return (a + b) / 2; });
            break;
        default:
            each([](int a, int b, int c) { return Paeth(a, b, c); });
            break;
    }
}

struct DecompressorFree {
    void operator()(libdeflate_decompressor* decompressor) const {
        libdeflate_free_decompressor(decompressor);
    }
};

}  // namespace

bool DecodeWholePng(const unsigned char* data, std::size_t size, std::uint32_t max_side,
                    const std::function<WholePngTarget(std::uint32_t width, std::uint32_t height,
                                                       bool is_opaque)>& target) {
    Chunks chunks;
    if (data == nullptr || !ReadChunks(data, size, chunks) || chunks.width == 0 ||
        chunks.height == 0 || chunks.width > max_side || chunks.height > max_side)
        return false;
    const std::size_t stride = 1 + static_cast<std::size_t>(chunks.width) * chunks.channels;
    const std::size_t rows_bytes = stride * chunks.height;

    // The compressed data in one piece: the chunk itself when there is one.
    std::vector<unsigned char> joined;
    const unsigned char* compressed = chunks.data.front().first;
    std::size_t compressed_bytes = chunks.data.front().second;
    if (chunks.data.size() > 1) {
        for (const auto& [body, length] : chunks.data)
            joined.insert(joined.end(), body, body + length);
        compressed = joined.data();
        compressed_bytes = joined.size();
    }
    const std::unique_ptr<libdeflate_decompressor, DecompressorFree> decompressor(
        libdeflate_alloc_decompressor());
    if (decompressor == nullptr) return false;
    const auto fits = [&](const WholePngTarget& pixels) {
        return pixels.pixels != nullptr && pixels.pitch >= 4u * chunks.width;
    };
    // An opaque picture's rows (three bytes a pixel and a filter byte) take less room than its
    // pixels: they are inflated into the end of the pixels' own room and unfiltered from the
    // top, each row ahead of what it overwrites. Those with alpha take more: a room of their own.
    WholePngTarget pixels;
    unsigned char* rows = nullptr;
    std::unique_ptr<unsigned char[]> own_rows;
    if (chunks.channels == 3) {
        pixels = target(chunks.width, chunks.height, true);
        if (!fits(pixels)) return false;
        rows =
            static_cast<unsigned char*>(pixels.pixels) + pixels.pitch * chunks.height - rows_bytes;
    } else {
        // Not zeroed: every byte is written, or the picture is refused.
        own_rows.reset(new (std::nothrow) unsigned char[rows_bytes]);
        rows = own_rows.get();
        if (rows == nullptr) return false;
    }
    if (libdeflate_zlib_decompress(decompressor.get(), compressed, compressed_bytes, rows,
                                   rows_bytes, nullptr) != LIBDEFLATE_SUCCESS)
        return false;
    if (chunks.channels == 4) {
        for (std::uint32_t y = 0; y < chunks.height; ++y) {
            if (rows[y * stride] > 4) return false;  // no such filter
        }
        pixels = target(chunks.width, chunks.height, false);
        if (!fits(pixels)) return false;
    }
    const std::vector<unsigned char> zeros(4u * chunks.width, 0);
    auto* out = static_cast<unsigned char*>(pixels.pixels);
    for (std::uint32_t y = 0; y < chunks.height; ++y) {
        const unsigned char* row = rows + y * stride;
        const unsigned char filter = row[0];
        if (filter > 4) return false;
        unsigned char* to = out + y * pixels.pitch;
        const unsigned char* above = y > 0 ? to - pixels.pitch : zeros.data();
        if (chunks.channels == 4)
            Unfilter<4>(filter, row + 1, to, above, chunks.width);
        else
            Unfilter<3>(filter, row + 1, to, above, chunks.width);
    }
    return true;
}

}  // namespace kestrune
