#pragma once

#include "layers/MapLayer.hpp"

namespace zalvek {

// The fields the selected unit can still reach this turn.
class MovementRangeLayer final : public MapLayer {
public:
    bool shown(const Client& client) const override;
    void draw(const Client& client, const LayerCanvas& canvas) override;
};

}  // namespace zalvek
