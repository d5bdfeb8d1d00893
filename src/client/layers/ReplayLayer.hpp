#pragma once

#include "layers/MapLayer.hpp"

namespace zalvek {

// The marks of Red's replayed turn over the units: the moving unit's path, an attack's line
// with both losses, a destroyed unit's cross and a captured objective's flashing outline.
class ReplayLayer final : public MapLayer {
public:
    bool shown(const Client& client) const override;
    void draw(const Client& client, const LayerCanvas& canvas) override;
};

}  // namespace zalvek
