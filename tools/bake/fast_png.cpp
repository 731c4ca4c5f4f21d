/*
 * Rewrites a PNG in place: Read decodes the whole file into a Picture in memory, and Write encodes
 * that Picture over the same path with a narrower choice of row filters. The path is opened for
 * writing only after Read has succeeded, so an unreadable or unsupported picture is left as it
 * was. Only the size, depth, colour type and pixels pass between the two; other chunks, such as
 * text, are not carried over. libpng reports its errors by jumping back to setjmp, where both
 * functions turn them into exceptions.
 */
#include "tools/bake/fast_png.hpp"

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#include <png.h>

namespace kestrune {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

struct Picture {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bit_depth = 0;
    int color_type = 0;
    std::vector<png_byte> pixels;  // rows as stored, without their filter bytes
    // Bytes of one packed row: 10 pixels of 8-bit RGBA take 40, 10 pixels of 1-bit grey take 2.
    std::size_t row_bytes = 0;
};

Picture Read(const std::filesystem::path& file) {
    File in(std::fopen(file.c_str(), "rb"));
    if (!in) throw std::runtime_error("cannot read " + file.string());
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        throw std::runtime_error("cannot read " + file.string());
    }
    Picture picture;
    std::vector<png_bytep> rows;
    // Errors in the libpng calls below land here. Both picture and rows are constructed above this
    // point, so the jump does not leave the scope of a live vector.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw std::runtime_error("not a picture: " + file.string());
    }
    png_init_io(png, in.get());
    png_read_info(png, info);
    picture.width = png_get_image_width(png, info);
    picture.height = png_get_image_height(png, info);
    picture.bit_depth = png_get_bit_depth(png, info);
    picture.color_type = png_get_color_type(png, info);
    // Palette pixels are indexes, and Picture has no field for the colours they point to, so Write
    // could not reproduce them.
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE ||
        picture.color_type == PNG_COLOR_TYPE_PALETTE) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw std::runtime_error("an interlaced or palette picture is not ours: " + file.string());
    }
    picture.row_bytes = png_get_rowbytes(png, info);
    picture.pixels.resize(picture.row_bytes * picture.height);
    rows.resize(picture.height);
    for (png_uint_32 y = 0; y < picture.height; ++y)
        rows[y] = picture.pixels.data() + y * picture.row_bytes;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return picture;
}

void Write(const std::filesystem::path& file, Picture& picture) {
    File out(std::fopen(file.c_str(), "wb"));
    if (!out) throw std::runtime_error("cannot write " + file.string());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("cannot write " + file.string());
    }
    std::vector<png_bytep> rows(picture.height);
    for (png_uint_32 y = 0; y < picture.height; ++y)
        rows[y] = picture.pixels.data() + y * picture.row_bytes;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot write " + file.string());
    }
    png_init_io(png, out.get());
    png_set_IHDR(png, info, picture.width, picture.height, picture.bit_depth, picture.color_type,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // libpng chooses among these three for each row; level 9 spends extra time in the bake for a
    // smaller file.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE | PNG_FILTER_SUB | PNG_FILTER_UP);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Pushes out what stdio still buffers, so a full disk is reported here; FileCloser ignores the
    // result of fclose.
    if (std::fflush(out.get()) != 0) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

void RewriteForFastDecoding(const std::filesystem::path& file) {
    Picture picture = Read(file);
    Write(file, picture);
}

}  // namespace kestrune
