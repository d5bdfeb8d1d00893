#pragma once

#include "drawing/TerrainDisplay.hpp"
#include "Hex.hpp"
#include "KeyTable.hpp"
#include "Map.hpp"

#include <cstdint>

namespace zalvek {

// The land terrain of water fields of the display grid, computed once per field and raster.
class LandTerrainCache {
public:
    explicit LandTerrainCache(const Map& grid) : grid(grid) {}

    Terrain operator()(Hex field) {
        const auto key = static_cast<std::uint64_t>(std::int64_t{field.r} * grid.width() + grid.column(field));
        if (const Terrain* found = known.find(key)) {
            return *found;
        }
        const Terrain land = fieldLandTerrain(grid, field);
        known.tryEmplace(key, land);
        return land;
    }

private:
    const Map& grid;
    KeyTable<Terrain> known;
};

}  // namespace zalvek
