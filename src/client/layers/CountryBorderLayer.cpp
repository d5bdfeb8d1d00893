#include "layers/CountryBorderLayer.hpp"

#include "Client.hpp"

namespace zalvek {

bool CountryBorderLayer::shown(const Client&) const { return true; }

void CountryBorderLayer::draw(const Client& client, const LayerCanvas& canvas) {
    const Uint64 start = client.benchmarkTimings ? SDL_GetPerformanceCounter() : 0;
    client.renderCountry(canvas.renderer);
    if (client.benchmarkTimings) {
        client.borderMilliseconds = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                                    static_cast<double>(SDL_GetPerformanceFrequency()) * 1000.0;
    }
}

}  // namespace zalvek
