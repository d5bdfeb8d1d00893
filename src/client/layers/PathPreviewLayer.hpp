#pragma once

#include "layers/MapLayer.hpp"

namespace zalvek {

// The hovered target's outline and the path the selected unit would take there.
class PathPreviewLayer final : public MapLayer {
public:
    bool shown(const Client& client) const override;
    void draw(const Client& client, const LayerCanvas& canvas) override;
};

}  // namespace zalvek
