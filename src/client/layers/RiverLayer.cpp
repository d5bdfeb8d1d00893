#include "layers/RiverLayer.hpp"

#include "Client.hpp"

namespace zalvek {

bool RiverLayer::shown(const Client& client) const { return client.riverLayerShown(); }

void RiverLayer::draw(const Client& client, const LayerCanvas& canvas) { client.renderRivers(canvas.renderer); }

bool RiverLayer::aheadDue(const Client& client, const LayerCanvas& canvas) const {
    return client.riverRedrawDue(canvas.renderer);
}

void RiverLayer::prepareAhead(const Client& client) { client.prepareRiverLayers(); }

}  // namespace zalvek
