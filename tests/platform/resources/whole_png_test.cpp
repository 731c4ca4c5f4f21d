#include "platform/resources/whole_png.hpp"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>

#include "platform/resources/png_decode.hpp"

namespace kestrune {
namespace {

struct Written {
    std::vector<unsigned char> bytes;
};

void Append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Written*>(png_get_io_ptr(png));
    out->bytes.insert(out->bytes.end(), data, data + length);
}

void NoFlush(png_structp) {}

struct Kind {
    int colour_type = PNG_COLOR_TYPE_RGB_ALPHA;
    int filter = PNG_FILTER_NONE;
    int depth = 8;
    int interlace = PNG_INTERLACE_NONE;
    bool has_transparent_colour = false;
};

// A picture of varied pixels (so that every filter predicts something) written with one
// filter for all its rows, its data split over several chunks.
std::vector<unsigned char> Encode(const Kind& kind, std::uint32_t width, std::uint32_t height) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Written out;
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, Append, NoFlush);
    png_set_IHDR(png, info, width, height, kind.depth, kind.colour_type, kind.interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (kind.has_transparent_colour) {
        png_color_16 colour{};
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    png_set_filter(png, PNG_FILTER_TYPE_BASE, kind.filter);
    png_set_compression_buffer_size(png, 256);
    png_write_info(png, info);
    const int channels = kind.colour_type == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                         : kind.colour_type == PNG_COLOR_TYPE_RGB     ? 3
                                                                      : 1;
    const std::size_t row_bytes = width * channels * (kind.depth / 8);
    std::vector<unsigned char> row(row_bytes);
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass) {
        for (std::uint32_t y = 0; y < height; ++y) {
            for (std::size_t i = 0; i < row_bytes; ++i)
                row[i] = static_cast<unsigned char>((i * 7 + y * 13 + (i * y) % 11) ^ (y << 3));
            png_write_row(png, row.data());
        }
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out.bytes;
}

// The pixels libpng makes of it, as a picture from outside is decoded.
std::vector<unsigned char> Reference(const std::vector<unsigned char>& bytes) {
    const PngDecoded decoded = DecodeRgbPng(bytes.data(), bytes.size(), 4096, /*is_own=*/false);
    std::vector<unsigned char> pixels;
    if (decoded.surface == nullptr) return pixels;
    const SDL_Surface* s = decoded.surface;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const unsigned char*>(s->pixels) + y * s->pitch;
        pixels.insert(pixels.end(), row, row + s->w * 4);
    }
    SDL_FreeSurface(decoded.surface);
    return pixels;
}

struct Decoded {
    bool is_decoded = false;
    bool is_asked = false;
    bool is_opaque = false;
    std::vector<unsigned char> pixels;
};

Decoded Whole(const std::vector<unsigned char>& bytes, std::uint32_t width, std::uint32_t height) {
    Decoded result;
    // Rows wider than the picture, with room past their end that must stay untouched.
    const std::size_t pitch = width * 4 + 8;
    std::vector<unsigned char> target(pitch * height, 0xab);
    result.is_decoded = DecodeWholePng(
        bytes.data(), bytes.size(), 4096, [&](std::uint32_t w, std::uint32_t h, bool is_opaque) {
            result.is_asked = true;
            result.is_opaque = is_opaque;
            return w == width && h == height ? WholePngTarget{target.data(), pitch}
                                             : WholePngTarget{};
        });
    for (std::uint32_t y = 0; y < height; ++y) {
        const unsigned char* row = target.data() + y * pitch;
        result.pixels.insert(result.pixels.end(), row, row + width * 4);
        // (An opaque picture's data is inflated into the whole room, past the rows' ends too.)
        for (std::size_t i = width * 4; i < pitch && !result.is_opaque; ++i)
            EXPECT_EQ(row[i], 0xab) << "written past the row " << y;
    }
    return result;
}

// Every filter of each kind the baker writes gives libpng's very pixels, the first row and
// column (which have no neighbours above or to the left) included.
TEST(WholePng, EveryFilterGivesThePixelsOfTheGeneralDecoder) {
    struct Filter {
        const char* name;
        int flag;
    };
    const Filter filters[] = {{"none", PNG_FILTER_NONE},   {"sub", PNG_FILTER_SUB},
                              {"up", PNG_FILTER_UP},       {"average", PNG_FILTER_AVG},
                              {"paeth", PNG_FILTER_PAETH}, {"chosen per row", PNG_ALL_FILTERS}};
    for (int colour_type : {PNG_COLOR_TYPE_RGB_ALPHA, PNG_COLOR_TYPE_RGB}) {
        for (const Filter& filter : filters) {
            for (const auto& [width, height] : {std::pair{37u, 23u}, std::pair{1u, 5u}}) {
                SCOPED_TRACE(std::string(filter.name) +
                             (colour_type == PNG_COLOR_TYPE_RGB ? " RGB " : " RGBA ") +
                             std::to_string(width) + "x" + std::to_string(height));
                const std::vector<unsigned char> bytes =
                    Encode({.colour_type = colour_type, .filter = filter.flag}, width, height);
                ASSERT_FALSE(bytes.empty());
                const std::vector<unsigned char> expected = Reference(bytes);
                ASSERT_EQ(expected.size(), std::size_t{width} * height * 4);
                const Decoded decoded = Whole(bytes, width, height);
                ASSERT_TRUE(decoded.is_decoded);
                EXPECT_EQ(decoded.is_opaque, colour_type == PNG_COLOR_TYPE_RGB);
                EXPECT_TRUE(decoded.pixels == expected);
            }
        }
    }
}

// Other kinds, and pictures cut short or damaged, are left to the general decoder before any
// pixels are asked for; a target that does not fit is refused.
TEST(WholePng, WhatItDoesNotTakeIsLeftBeforeAnyPixelsAreAsked) {
    const std::vector<unsigned char> good = Encode({}, 20, 10);
    ASSERT_FALSE(good.empty());
    const auto cut = [&](std::size_t keep) {
        return std::vector<unsigned char>(good.begin(), good.begin() + keep);
    };
    std::vector<unsigned char> damaged = good;
    damaged[41] ^= 0xff;  // the compressed data's first byte, right after the header chunk
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        {"16-bit", Encode({.depth = 16}, 20, 10)},
        {"grey", Encode({.colour_type = PNG_COLOR_TYPE_GRAY}, 20, 10)},
        {"interlaced", Encode({.interlace = PNG_INTERLACE_ADAM7}, 20, 10)},
        {"a transparent colour",
         Encode({.colour_type = PNG_COLOR_TYPE_RGB, .has_transparent_colour = true}, 20, 10)},
        {"cut in the header", cut(20)},
        {"cut in the data", cut(good.size() / 2)},
        {"without its end chunk", cut(good.size() - 12)},
        {"damaged data", damaged},
        {"not a picture", std::vector<unsigned char>(100, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        const Decoded decoded = Whole(c.bytes, 20, 10);
        EXPECT_FALSE(decoded.is_decoded);
        EXPECT_FALSE(decoded.is_asked);
    }
    // An opaque picture's data goes into the pixels themselves: they are asked for first.
    std::vector<unsigned char> opaque = Encode({.colour_type = PNG_COLOR_TYPE_RGB}, 20, 10);
    ASSERT_GT(opaque.size(), 41u);
    opaque[41] ^= 0xff;
    EXPECT_FALSE(Whole(opaque, 20, 10).is_decoded);
    const Decoded other_size = Whole(good, 10, 20);
    EXPECT_FALSE(other_size.is_decoded);
    EXPECT_TRUE(Whole(good, 20, 10).is_decoded);
}

}  // namespace
}  // namespace kestrune
