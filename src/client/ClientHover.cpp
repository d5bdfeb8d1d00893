// What lies under the mouse.

#include "Client.hpp"

namespace zalvek {

void Client::updateHover() {
    hovered = onMap(mouse) ? map.canonical(worldToHex(camera.toWorld(mouse))) : std::nullopt;
    hoveredCountry.reset();
    hoveredSea.reset();
    hoveredLake.reset();
    hoveredRiver.reset();
    hoveredBridge.reset();
    hoveredInlandWater = false;
    hoveredNationalWater = false;
    hoveredBridge = bridgeUnderMouse();
    hoveredRiver = riverUnderMouse();
}

}  // namespace zalvek
