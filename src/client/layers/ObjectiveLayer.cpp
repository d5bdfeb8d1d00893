#include "layers/ObjectiveLayer.hpp"

#include "Client.hpp"

namespace zalvek {

bool ObjectiveLayer::shown(const Client& client) const { return client.world.battle.has_value(); }

void ObjectiveLayer::draw(const Client& client, const LayerCanvas& canvas) {
    client.renderObjectives(canvas.renderer);
}

}  // namespace zalvek
