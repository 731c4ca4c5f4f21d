/*
 * Checks how a renderer is recognised: by the driver name alone, and by asking an SDL renderer for
 * its OpenGL name. The second check draws into a small surface in memory, so no window is opened.
 */
#include "platform/render/software_gl.hpp"

#include <gtest/gtest.h>

namespace kestrune {
namespace {

TEST(SoftwareGl, MesasCpuDriversAreToldFromGraphicsCards) {
    struct Case {
        const char* name;
        bool is_software;
    };
    // The AMD name contains "LLVM" just as the llvmpipe one does and must still give false, so
    // that word cannot decide the answer. An empty name counts as no software driver.
    for (const Case& c : {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true},
                          Case{"Software Rasterizer", true}, Case{"Mesa DRI swrast", true},
                          Case{"SWR (LLVM 12.0.0, 256 bits)", true},
                          Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                          Case{"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", false},
                          Case{"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
                          Case{"ANSWRX 9000", false},  // the letters alone are no driver
                          Case{"", false}}) {
        EXPECT_EQ(IsSoftwareRasteriser(c.name), c.is_software) << c.name;
    }
}

TEST(SoftwareGl, ARendererThatIsNotOpenGlHasNoOpenGlName) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(OpenGlRendererName(renderer), "");
    EXPECT_EQ(OpenGlRendererName(nullptr), "");
    // The renderer draws into the surface, so it goes first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace kestrune
