#include "layers/BridgePreviewLayer.hpp"

#include "Client.hpp"

namespace zalvek {

bool BridgePreviewLayer::shown(const Client& client) const { return client.bridgeMode; }

void BridgePreviewLayer::draw(const Client& client, const LayerCanvas& canvas) {
    client.renderBridgePreview(canvas.renderer);
}

}  // namespace zalvek
