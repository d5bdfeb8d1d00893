#include "layers/UnitLayer.hpp"

#include "Client.hpp"

namespace zalvek {

bool UnitLayer::shown(const Client& client) const { return client.unitsVisible(); }

void UnitLayer::draw(const Client& client, const LayerCanvas& canvas) {
    client.renderUnits(canvas.renderer);
}

}  // namespace zalvek
