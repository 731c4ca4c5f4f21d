/*
 * Walks the chunks in a RIFF file's first bytes to find where plain PCM samples lie, without
 * reading the samples. A format chunk must come before the data chunk; each is checked as it is
 * met, and the first data chunk ends the search. Only the data chunk's header has to be in the
 * head, as its extent is checked against the file's size.
 */
#include "platform/audio/wav_pcm.hpp"

#include <algorithm>
#include <cstring>

namespace kestrune {
namespace {

std::uint32_t Little32(const unsigned char* at) {
    // Each byte is widened before its shift: as a promoted int, a top byte of 128 or more would
    // run into the sign bit.
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

std::uint16_t Little16(const unsigned char* at) {
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

constexpr std::uint16_t PCM_FORMAT = 1;
constexpr std::size_t RIFF_HEADER = 12;
constexpr std::size_t CHUNK_HEADER = 8;
constexpr std::size_t FMT_BYTES = 16;

}  // namespace

std::optional<WavPcm> ReadWavPcm(std::span<const unsigned char> head, std::uint64_t file_bytes) {
    head = head.first(std::min(head.size(), WAV_HEAD_BYTES));
    if (head.size() < RIFF_HEADER || std::memcmp(head.data(), "RIFF", 4) != 0 ||
        std::memcmp(head.data() + 8, "WAVE", 4) != 0 || file_bytes < head.size())
        return std::nullopt;
    std::optional<WavPcm> format;
    std::size_t at = RIFF_HEADER;
    while (at + CHUNK_HEADER <= head.size()) {
        const unsigned char* chunk = head.data() + at;
        const std::uint64_t size = Little32(chunk + 4);
        // Kept in 64 bits, so adding a size near the 32-bit limit cannot wrap past the bounds
        // checks.
        const std::uint64_t body = at + CHUNK_HEADER;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < FMT_BYTES || body + FMT_BYTES > head.size()) return std::nullopt;
            const unsigned char* fmt = head.data() + body;
            WavPcm pcm;
            pcm.channels = Little16(fmt + 2);
            pcm.rate = Little32(fmt + 4);
            pcm.bits = Little16(fmt + 14);
            const std::uint16_t block = Little16(fmt + 12);
            const bool is_plain = Little16(fmt) == PCM_FORMAT &&
                                  (pcm.channels == 1 || pcm.channels == 2) &&
                                  (pcm.bits == 8 || pcm.bits == 16) && pcm.rate > 0 &&
                                  block == pcm.channels * pcm.bits / 8;
            if (!is_plain) return std::nullopt;
            format = pcm;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The samples come after the format, and all of them lie within the file.
            if (!format || body + size > file_bytes) return std::nullopt;
            const std::uint64_t frame = format->channels * format->bits / 8u;
            format->data_offset = body;
            // Drops a trailing partial frame: 16-bit stereo has 4-byte frames, so 1003 bytes
            // become 1000, and 3 bytes become none, which is refused.
            format->data_bytes = size - size % frame;
            if (format->data_bytes == 0) return std::nullopt;
            return format;
        }
        // Chunks are padded to an even length.
        at = static_cast<std::size_t>(
            std::min<std::uint64_t>(body + size + (size & 1), head.size()));
    }
    return std::nullopt;
}

}  // namespace kestrune
