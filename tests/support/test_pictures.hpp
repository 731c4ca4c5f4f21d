#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kestrune::testing {

// Small picture files kept with the tests (tests/support/pictures), also the picture fuzzer's
// seeds: "with_text_chunk.png" is a whole 2 x 2 PNG with a text chunk before its pixels,
// "text_chunk_cut_short.png" is its first 91 bytes, the end of a download cut off inside the
// text chunk; "lossless_5x3.webp", "lossy_5x3.webp" and "lossy_alpha_5x3.webp" are 5 x 3 WebP
// pictures of the three kinds the web's set uses.
inline std::vector<unsigned char> TestPicture(const std::string& name) {
    std::ifstream in(std::filesystem::path(KESTRUNE_TEST_PICTURES_DIR) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace kestrune::testing
