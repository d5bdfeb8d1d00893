#include "layers/MovementRangeLayer.hpp"

#include "Client.hpp"

namespace zalvek {

bool MovementRangeLayer::shown(const Client& client) const { return client.movementPreviewVisible(); }

void MovementRangeLayer::draw(const Client& client, const LayerCanvas& canvas) {
    client.fillReachable(canvas.renderer);
}

}  // namespace zalvek
