#include "layers/MapLayers.hpp"

#include "Client.hpp"
#include "raster/LayerCache.hpp"
#include "WorkerThreads.hpp"

#include <vector>

namespace zalvek {

LayerCanvas LayerCanvas::of(SDL_Renderer* renderer) { return {renderer, softwareRenderer(renderer)}; }

void MapLayers::draw(const Client& client, SDL_Renderer* renderer) {
    const LayerCanvas canvas = LayerCanvas::of(renderer);
    const auto layers = ordered();
    // The bottom layer draws on this thread while the layers due to work ahead do it on others;
    // that work reads only the client and writes only its own layer, so nothing is shared.
    std::vector<MapLayer*> ahead;
    for (MapLayer* layer : layers) {
        if (layer != layers.front() && layer->aheadDue(client, canvas)) {
            ahead.push_back(layer);
        }
    }
    runParts(static_cast<unsigned>(ahead.size()) + 1, [&](unsigned part, unsigned) {
        if (part == 0) {
            layers.front()->drawShown(client, canvas);
        } else {
            ahead[part - 1]->prepareAhead(client);
        }
    });
    for (std::size_t i = 1; i < layers.size(); ++i) {
        layers[i]->drawShown(client, canvas);
    }
}

void MapLayers::dropCaches() {
    for (MapLayer* layer : ordered()) {
        layer->dropCache();
    }
}

}  // namespace zalvek
