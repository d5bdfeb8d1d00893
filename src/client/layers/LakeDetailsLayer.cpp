#include "layers/LakeDetailsLayer.hpp"

#include "Client.hpp"

namespace zalvek {

bool LakeDetailsLayer::shown(const Client&) const { return true; }

void LakeDetailsLayer::draw(const Client& client, const LayerCanvas& canvas) {
    client.renderLakeDetails(canvas.renderer);
}

}  // namespace zalvek
