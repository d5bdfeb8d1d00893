#pragma once

#include "layers/MapLayer.hpp"

namespace zalvek {

// The scale bar in the map area's corner; under the units, so a unit in the corner stays visible.
class ScaleBarLayer final : public MapLayer {
public:
    bool shown(const Client& client) const override;
    void draw(const Client& client, const LayerCanvas& canvas) override;
};

}  // namespace zalvek
