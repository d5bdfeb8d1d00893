#pragma once

#include "layers/MapLayer.hpp"

namespace zalvek {

// The battle's objectives in their owners' colours.
class ObjectiveLayer final : public MapLayer {
public:
    bool shown(const Client& client) const override;
    void draw(const Client& client, const LayerCanvas& canvas) override;
};

}  // namespace zalvek
