#pragma once

#include "layers/MapLayer.hpp"

namespace zalvek {

// The river ribbons and bridges.
class RiverLayer final : public MapLayer {
public:
    bool shown(const Client& client) const override;
    void draw(const Client& client, const LayerCanvas& canvas) override;
    // A full redraw on the CPU builds its ribbon meshes ahead: they depend on nothing the
    // terrain draws.
    bool aheadDue(const Client& client, const LayerCanvas& canvas) const override;
    void prepareAhead(const Client& client) override;
};

}  // namespace zalvek
