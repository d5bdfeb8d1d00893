#include "layers/TileCursorLayer.hpp"

#include "Client.hpp"

namespace zalvek {

bool TileCursorLayer::shown(const Client& client) const { return client.onMap(client.mouse); }

void TileCursorLayer::draw(const Client& client, const LayerCanvas& canvas) {
    client.renderTileCursor(canvas.renderer);
}

}  // namespace zalvek
