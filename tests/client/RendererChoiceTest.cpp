/*
 * Pins down two text lookups: one finds a software rasteriser's name inside an OpenGL renderer
 * string, the other accepts a renderer wish only by its exact spelling.
 */
#include "startup/RendererChoice.hpp"

#include <gtest/gtest.h>

namespace zalvek {
namespace {

TEST(RendererChoice, OnlyMesasCpuRasterisersCountAsSoftwareOpenGl) {
    struct Case {
        const char* glRenderer;
        std::optional<std::string_view> rasteriser;
    };
    // The result is the matched part, not the whole string: "Mesa DRI swrast" gives "swrast".
    // Neither "Mesa" nor "LLVM" may decide alone, since hardware drivers carry both words too.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "llvmpipe"},
        {"softpipe", "softpipe"},
        {"Mesa DRI swrast", "swrast"},
        {"Software Rasterizer", "Software Rasterizer"},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", std::nullopt},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", std::nullopt},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(softwareRasteriser(c.glRenderer), c.rasteriser) << c.glRenderer;
    }
}

TEST(RendererChoice, WishesAreTheThreeNamesOnly) {
    EXPECT_EQ(parseRendererWish("auto"), RendererWish::automatic);
    EXPECT_EQ(parseRendererWish("software"), RendererWish::software);
    EXPECT_EQ(parseRendererWish("opengl"), RendererWish::opengl);
    // Case and trailing blanks count, and empty text yields no value instead of falling back to
    // automatic.
    for (const char* other : {"", "OpenGL", "opengles2", "auto "}) {
        EXPECT_FALSE(parseRendererWish(other).has_value()) << other;
    }
}

}  // namespace
}  // namespace zalvek
