#pragma once

#include "drawing/TerrainDisplay.hpp"
#include "Map.hpp"

#include <SDL.h>

#include <array>
#include <cstdint>

// The pixel values of the map's rasters: 32-bit ARGB words, alpha 255 in the top byte, and the
// fixed colours of background, terrain, rivers and bridge marks.
namespace zalvek {

inline constexpr std::uint32_t pixelValue(SDL_Color c) {
    return 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | std::uint32_t{c.b};
}

inline constexpr std::uint32_t backgroundPixel = pixelValue({19, 31, 34, 255});

// The overview's pixel value of every 4-bit terrain code as shown on a world map, city fields
// as plain.
inline constexpr int terrainCodes = 16;

inline const std::array<std::uint32_t, terrainCodes>& displayedPixels() {
    static const std::array<std::uint32_t, terrainCodes> pixels = [] {
        std::array<std::uint32_t, terrainCodes> table{};
        for (int t = 0; t < terrainCodes; ++t) {
            table[t] = pixelValue(color(displayedTerrain(static_cast<Terrain>(t))));
        }
        return table;
    }();
    return pixels;
}
inline constexpr std::uint32_t bridgeMarkPixel = pixelValue({212, 198, 158, 255});

inline std::uint32_t riverPixel(unsigned widthClass) {
    if (widthClass >= 3) {
        return pixelValue({104, 180, 213, 255});
    }
    return widthClass == 2 ? pixelValue({93, 165, 198, 255}) : pixelValue({78, 145, 181, 255});
}

}  // namespace zalvek
