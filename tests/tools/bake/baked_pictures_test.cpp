// The baked pictures decode in one cheap pass: every row of every PNG of the asset set is
// filtered with None, Sub or Up, never Average or Paeth.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// Takes four bytes, most significant first: 00 00 01 00 gives 256. The caller must make sure that
// at + 3 lies inside the bytes.
std::uint32_t BigEndian(const std::vector<unsigned char>& bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
}

// The filter type of each row; empty when the file is no PNG this reader follows.
std::vector<int> RowFilters(const std::filesystem::path& file) {
    // Walks the chunks for the header figures and the compressed data, inflates that data whole,
    // then picks the first byte of each row.
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::uint32_t width = 0, height = 0, channels = 0, depth = 0;
    std::vector<unsigned char> compressed;
    // Chunks follow the 8-byte signature. Each has 12 bytes around its data: length, type and
    // checksum, four each.
    for (std::size_t at = 8; at + 12 <= bytes.size();) {
        const std::uint32_t length = BigEndian(bytes, at);
        if (at + 12 + length > bytes.size()) return {};
        const std::string type(bytes.begin() + static_cast<long>(at) + 4,
                               bytes.begin() + static_cast<long>(at) + 8);
        const std::size_t data = at + 8;
        if (type == "IHDR") {
            width = BigEndian(bytes, data);
            height = BigEndian(bytes, data + 4);
            depth = bytes[data + 8];
            const int colour = bytes[data + 9];
            // Samples a pixel by colour type: RGBA 4, RGB 3, grey with alpha 2; plain grey and
            // palette have 1.
            channels = colour == 6 ? 4 : colour == 2 ? 3 : colour == 4 ? 2 : 1;
        } else if (type == "IDAT") {
            // The IDAT chunks together hold one zlib stream, so they are joined before inflating.
            compressed.insert(compressed.end(), bytes.begin() + static_cast<long>(data),
                              bytes.begin() + static_cast<long>(data + length));
        }
        at += 12 + length;
    }
    // Bits rounded up to bytes, plus the filter byte in front of each row: 10 RGBA pixels at depth
    // 8 take 40 + 1 = 41.
    const std::size_t stride = (std::size_t{width} * channels * depth + 7) / 8 + 1;
    std::vector<unsigned char> rows(stride * height);
    uLongf size = static_cast<uLongf>(rows.size());
    if (height == 0 ||
        uncompress(rows.data(), &size, compressed.data(), static_cast<uLong>(compressed.size())) !=
            Z_OK ||
        size != rows.size())
        return {};
    std::vector<int> filters;
    for (std::uint32_t y = 0; y < height; ++y)
        filters.push_back(rows[y * stride]);
    return filters;
}

TEST(BakedPictures, EveryRowIsFilteredToDecodeInOnePass) {
    const char* assets = std::getenv("KESTRUNE_ASSETS_DIR");
    ASSERT_NE(assets, nullptr);
    int pictures = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::filesystem::path(assets) / "Images")) {
        if (entry.path().extension() != ".png") continue;
        ++pictures;
        const std::vector<int> filters = RowFilters(entry.path());
        // Without this an unreadable picture would pass, having no filter to object to.
        ASSERT_FALSE(filters.empty()) << entry.path();
        for (int filter : filters)
            ASSERT_LE(filter, 2) << entry.path() << ": Average or Paeth";
    }
    // A folder without pictures must not count as a pass.
    EXPECT_GT(pictures, 0);
}

}  // namespace
