#pragma once

#include "layers/MapLayer.hpp"

namespace zalvek {

// Every unit's symbol with its strength bar.
class UnitLayer final : public MapLayer {
public:
    bool shown(const Client& client) const override;
    void draw(const Client& client, const LayerCanvas& canvas) override;
};

}  // namespace zalvek
