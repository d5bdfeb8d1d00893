#include "layers/PathPreviewLayer.hpp"

#include "Client.hpp"

namespace zalvek {

bool PathPreviewLayer::shown(const Client& client) const { return client.movementPreviewVisible(); }

void PathPreviewLayer::draw(const Client& client, const LayerCanvas& canvas) {
    client.renderPathPreview(canvas.renderer);
}

}  // namespace zalvek
