#include "layers/CityLayer.hpp"

#include "Client.hpp"

namespace zalvek {

bool CityLayer::shown(const Client&) const { return true; }

void CityLayer::draw(const Client& client, const LayerCanvas& canvas) {
    client.renderOperationCities(canvas.renderer);
    client.renderCities(canvas.renderer);
}

}  // namespace zalvek
