#pragma once

#include "layers/MapLayer.hpp"

namespace zalvek {

// The outline of the game field under the mouse.
class TileCursorLayer final : public MapLayer {
public:
    bool shown(const Client& client) const override;
    void draw(const Client& client, const LayerCanvas& canvas) override;
};

}  // namespace zalvek
