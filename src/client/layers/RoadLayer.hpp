#pragma once

#include "layers/MapLayer.hpp"

namespace zalvek {

// Roads between the centres of neighbouring road fields, and bridge marks.
class RoadLayer final : public MapLayer {
public:
    bool shown(const Client& client) const override;
    void draw(const Client& client, const LayerCanvas& canvas) override;
};

}  // namespace zalvek
