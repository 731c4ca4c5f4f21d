#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace kestrune::bake::testing {

// The baked folder (KESTRUNE_ASSETS_DIR) and its manifest; a test fails with a clear message when
// the set has not been baked.
std::filesystem::path AssetsDir();
nlohmann::json Manifest();

std::vector<uint8_t> ReadBytes(const std::filesystem::path& file);

struct PngSize {
    uint32_t width = 0;
    uint32_t height = 0;
};
// The size from a PNG's header; nothing when the file is not a PNG.
std::optional<PngSize> ReadPngSize(const std::filesystem::path& file);

struct Wav {
    uint16_t format = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
    std::vector<int16_t> samples;  // interleaved
};
// A PCM WAV file; nothing when the header does not parse.
std::optional<Wav> ReadWav(const std::filesystem::path& file);

}  // namespace kestrune::bake::testing
