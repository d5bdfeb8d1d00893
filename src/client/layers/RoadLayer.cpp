#include "layers/RoadLayer.hpp"

#include "Client.hpp"

namespace zalvek {

bool RoadLayer::shown(const Client& client) const { return client.world.map.hasRoads(); }

void RoadLayer::draw(const Client& client, const LayerCanvas& canvas) {
    client.renderRoads(canvas.renderer);
}

}  // namespace zalvek
