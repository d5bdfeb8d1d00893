#include "layers/ScaleBarLayer.hpp"

#include "Client.hpp"

namespace zalvek {

bool ScaleBarLayer::shown(const Client&) const { return true; }

void ScaleBarLayer::draw(const Client& client, const LayerCanvas& canvas) {
    client.renderScaleBar(canvas.renderer);
}

}  // namespace zalvek
