// The baked win banners: the small line above the ribbon (NICE WIN, BIG WIN, ...) stands clear of
// the ribbon's gold rim, so its dark outline never runs into it.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include <cairo.h>
#include <gtest/gtest.h>

#include "tests/assets/baked_files.hpp"

namespace kestrune::bake::testing {
namespace {

struct Pixel {
    double r, g, b, a;
};

Pixel At(cairo_surface_t* surface, int x, int y) {
    const unsigned char* row =
        cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    const auto* argb = reinterpret_cast<const uint32_t*>(row) + x;
    const double a = ((*argb >> 24) & 0xff) / 255.0;
    if (a == 0) return {0, 0, 0, 0};
    // Cairo keeps the colours multiplied by their alpha.
    return {((*argb >> 16) & 0xff) / 255.0 / a, ((*argb >> 8) & 0xff) / 255.0 / a,
            (*argb & 0xff) / 255.0 / a, a};
}

TEST(BannerArt, TheSmallLineStandsClearOfTheRibbonsRim) {
    for (const char* name :
         {"awesome", "red_white_blue", "triple_seven_red", "superx10", "twins", "spinbonus"}) {
        SCOPED_TRACE(name);
        const std::string file = (AssetsDir() / "Images" / ("txt_" + std::string(name) + ".png"));
        std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
            cairo_image_surface_create_from_png(file.c_str()), cairo_surface_destroy);
        ASSERT_EQ(cairo_surface_status(surface.get()), CAIRO_STATUS_SUCCESS) << file;
        cairo_surface_flush(surface.get());
        const int width = cairo_image_surface_get_width(surface.get());
        const int height = cairo_image_surface_get_height(surface.get());

        // The rim's top: the first solid row near the ribbon's left end, clear of the rays.
        int rim = -1;
        for (int y = 0; y < height && rim < 0; ++y) {
            if (At(surface.get(), 60, y).a > 0.9) rim = y;
        }
        ASSERT_GT(rim, 8) << "the ribbon has room above it";

        // Just above it, under the small line, nothing of the line's dark outline.
        for (int y = rim - 3; y < rim; ++y) {
            for (int x = width / 2 - 100; x < width / 2 + 100; ++x) {
                const Pixel p = At(surface.get(), x, y);
                const bool is_dark = p.a > 0.5 && std::max({p.r, p.g, p.b}) < 0.45;
                ASSERT_FALSE(is_dark)
                    << "outline at (" << x << ", " << y << "), the rim at " << rim;
            }
        }
    }
}

}  // namespace
}  // namespace kestrune::bake::testing
