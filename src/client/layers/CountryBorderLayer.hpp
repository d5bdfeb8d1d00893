#pragma once

#include "layers/MapLayer.hpp"

namespace zalvek {

// The active country's border.
class CountryBorderLayer final : public MapLayer {
public:
    bool shown(const Client& client) const override;
    void draw(const Client& client, const LayerCanvas& canvas) override;
};

}  // namespace zalvek
