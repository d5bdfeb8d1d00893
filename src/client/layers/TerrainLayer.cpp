#include "layers/TerrainLayer.hpp"

#include "Client.hpp"

namespace zalvek {

bool TerrainLayer::shown(const Client&) const { return true; }

void TerrainLayer::draw(const Client& client, const LayerCanvas& canvas) {
    client.renderTerrain(canvas.renderer);
}

}  // namespace zalvek
