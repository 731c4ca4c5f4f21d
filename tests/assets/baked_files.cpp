/*
 * Finds the baked assets folder for the tests and reads just enough of its files to check them.
 * Manifest and the tests build their paths on AssetsDir, so one environment variable moves them
 * all to another set. ReadPngSize looks at the fixed start of a PNG, while ReadWav loads the whole
 * file and walks its chunks. Both answer nothing for a file they cannot make sense of, and only
 * Manifest throws.
 */
#include "tests/assets/baked_files.hpp"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace kestrune::bake::testing {

std::filesystem::path AssetsDir() {
    // The environment wins; the build tree's own folder is the fallback.
    const char* dir = std::getenv("KESTRUNE_ASSETS_DIR");
    // A variable that is set but empty counts as unset.
    if (dir != nullptr && *dir != '\0') return dir;
    return KESTRUNE_BUILD_ASSETS_DIR;
}

nlohmann::json Manifest() {
    std::filesystem::path file = AssetsDir() / "manifest.json";
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error(file.string() +
                                 " is missing: build the kestrune_assets target first");
    return nlohmann::json::parse(in);
}

// A file that cannot be opened gives an empty vector, which ReadWav then refuses as too short.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

namespace {
uint32_t Big32(const uint8_t* p) {
    // The bytes are widened before the shift, since a byte of 0x80 or more shifted by 24 would not
    // fit a signed int.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint32_t Little32(const uint8_t* p) {
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}
uint16_t Little16(const uint8_t* p) {
    return static_cast<uint16_t>(p[1] << 8 | p[0]);
}
}  // namespace

std::optional<PngSize> ReadPngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // 24 bytes reach the end of the size: 8 of signature, 4 of chunk length, 4 of "IHDR", then
    // width at 16 and height at 20, both big-endian.
    uint8_t header[24];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return std::nullopt;
    static const uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(header, SIGNATURE, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0)
        return std::nullopt;
    return PngSize{Big32(header + 16), Big32(header + 20)};
}

std::optional<Wav> ReadWav(const std::filesystem::path& file) {
    std::vector<uint8_t> bytes = ReadBytes(file);
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    Wav wav;
    bool has_format = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        uint32_t size = Little32(bytes.data() + at + 4);
        const uint8_t* body = bytes.data() + at + 8;
        // The loop condition keeps this subtraction from going below zero, and the test keeps the
        // reads of body inside the file.
        if (size > bytes.size() - at - 8) return std::nullopt;
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16) {
            wav.format = Little16(body);
            wav.channels = Little16(body + 2);
            wav.rate = Little32(body + 4);
            wav.bits = Little16(body + 14);
            has_format = true;
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            // The samples are read as 16-bit values, so the format must be known before the data
            // chunk.
            if (!has_format || wav.bits != 16) return std::nullopt;
            wav.samples.resize(size / 2);
            for (size_t k = 0; k < wav.samples.size(); ++k)
                wav.samples[k] = static_cast<int16_t>(Little16(body + 2 * k));
            return wav;
        }
        // Chunks are padded to an even length: one of 5 bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return std::nullopt;
}

}  // namespace kestrune::bake::testing
