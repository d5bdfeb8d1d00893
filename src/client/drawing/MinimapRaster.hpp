#pragma once

#include "drawing/LandTerrainCache.hpp"
#include "drawing/PixelColors.hpp"
#include "drawing/RiverLines.hpp"
#include "drawing/WorldOverview.hpp"
#include "Hex.hpp"
#include "Map.hpp"

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace zalvek {

// The minimap of a world map: water where the detailed map has water, elsewhere the land terrain
// of the display-grid field, with the rivers on top. Rivers are drawn without wrapping, so
// copies beyond the right edge fall outside.
inline std::vector<std::uint32_t> minimapRaster(const Map& map, const Map& grid, const WorldOverview& g) {
    const SDL_Rect rect{static_cast<int>(g.area.x), static_cast<int>(g.area.y), static_cast<int>(g.area.w),
                        static_cast<int>(g.area.h)};
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(rect.w) * rect.h, backgroundPixel);
    LandTerrainCache land(grid);
    for (int y = 0; y < rect.h; ++y) {
        for (int x = 0; x < rect.w; ++x) {
            const Point w = g.toWorld({x + g.area.x + 0.5, y + g.area.y + 0.5});
            const std::optional<Hex> source = map.canonical(worldToHex(w));
            const std::optional<Hex> field = grid.canonical(worldToHex(grid.gridPoint(w)));
            if (source && field) {
                const bool water = map.at(*source).terrain == Terrain::Water;
                pixels[static_cast<std::size_t>(y) * rect.w + x] =
                    pixelValue(color(water ? Terrain::Water : land(*field)));
            }
        }
    }
    const auto project = [&g](Point p) {
        return Point{p.x / g.period * g.area.w + g.area.x, (p.y + 1) / g.height * g.area.h + g.area.y};
    };
    rasterRivers(map, {0, -1}, {map.width() * sqrt3, map.worldExtent().y - 1}, project, rect, pixels);
    return pixels;
}

}  // namespace zalvek
