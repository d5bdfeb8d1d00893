#pragma once

#include "layers/MapLayer.hpp"

namespace zalvek {

// The detail lakes over the terrain.
class LakeDetailsLayer final : public MapLayer {
public:
    bool shown(const Client& client) const override;
    void draw(const Client& client, const LayerCanvas& canvas) override;
};

}  // namespace zalvek
