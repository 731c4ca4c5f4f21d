#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace kestrune {

// Where the samples of a plain PCM WAV file lie, read from its first bytes: what the mixer can
// play straight from the file when the device runs in the same format.
struct WavPcm {
    std::uint32_t rate = 0;         // frames a second
    std::uint16_t channels = 0;     // 1 or 2
    std::uint16_t bits = 0;         // 8 or 16 (16 is signed little-endian)
    std::uint64_t data_offset = 0;  // from the start of the file
    std::uint64_t data_bytes = 0;   // whole frames only, and all within the file
};

// The first bytes read to find the samples; a file whose samples start later is decoded whole.
inline constexpr std::size_t WAV_HEAD_BYTES = 4096;

// The samples of a RIFF WAVE file of uncompressed 8- or 16-bit PCM, mono or stereo, from `head`
// (the file's first bytes, up to WAV_HEAD_BYTES) and the file's whole size; nothing for any
// other file, a header that contradicts itself, or samples that reach past the file's end.
std::optional<WavPcm> ReadWavPcm(std::span<const unsigned char> head, std::uint64_t file_bytes);

}  // namespace kestrune
