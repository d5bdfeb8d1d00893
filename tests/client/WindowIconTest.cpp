// The window icon's emblem, drawn into pixels before it is handed to the window.
#include "startup/WindowIcon.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace zalvek {
namespace {

TEST(WindowIcon, EmblemIsAGoldHexagonOnTransparentGround) {
    constexpr int size = 64;
    const std::vector<std::uint32_t> pixels = emblemPixels(size);
    // Pixels lie row by row from the top, so (32, 4) is index 4 * 64 + 32 = 288. Bits 24 to 31 of
    // a value hold the alpha.
    const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * size + x]; };
    EXPECT_EQ(at(0, 0) >> 24, 0u) << "corners outside the hexagon are transparent";
    EXPECT_EQ(at(32, 32), 0xFFDCE5E0u) << "the light centre field";
    EXPECT_EQ(at(32, 4) & 0xFFFFFF, 0xF0C263u) << "the gold ring below the top corner";
    EXPECT_EQ(at(32, 4) >> 24, 0xFFu);
    for (int y = 0; y < size; ++y) {
        // With an even size the mirror axis falls between columns 31 and 32: x pairs with 63 - x,
        // and the left half covers each pair once.
        for (int x = 0; x < size / 2; ++x) {
            EXPECT_EQ(at(x, y), at(size - 1 - x, y)) << "mirror symmetric at " << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace zalvek
