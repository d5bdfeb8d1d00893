#pragma once

#include "layers/MapLayer.hpp"

namespace zalvek {

// The terrain of the map area; on a world map over the overview raster when zoomed out.
class TerrainLayer final : public MapLayer {
public:
    bool shown(const Client& client) const override;
    void draw(const Client& client, const LayerCanvas& canvas) override;
};

}  // namespace zalvek
