#pragma once

#include "layers/MapLayer.hpp"

namespace zalvek {

// City symbols and labels; city fields of other maps at the detail zoom.
class CityLayer final : public MapLayer {
public:
    bool shown(const Client& client) const override;
    void draw(const Client& client, const LayerCanvas& canvas) override;
};

}  // namespace zalvek
