#pragma once

#include "layers/MapLayer.hpp"

namespace zalvek {

// In bridge mode, the bridge a click would build.
class BridgePreviewLayer final : public MapLayer {
public:
    bool shown(const Client& client) const override;
    void draw(const Client& client, const LayerCanvas& canvas) override;
};

}  // namespace zalvek
