// Checks of the world overview raster: its spans against the pixel-by-pixel reference, and its
// reuse after a pan against a complete rebuild.

#include "checks/CheckSupport.hpp"
#include "Client.hpp"
#include "drawing/OverviewRaster.hpp"
#include "layers/MapLayers.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace zalvek::checks {

namespace {

OverviewSource overviewOf(const Client& client) {
    return {client.world.map, client.gameMap(), client.camera, client.gameCamera(), client.viewport()};
}

}  // namespace

void checkOverviewSpans(Client& client) {
    // Vienna's surroundings, and Chukotka where the land crosses the world's seam.
    constexpr std::array places{vienna, Point{179.9, 66}};
    for (const double zoom : {2.0, 4.5, 12.0, 30.0}) {
        for (const Point place : places) {
            client.focusGeography(place, zoom);
            const OverviewSource source = overviewOf(client);
            const std::vector<std::uint32_t> spans = overviewRaster(source);
            const std::vector<std::uint32_t> reference = overviewRaster(source, std::nullopt, false);
            const auto [differs, unused] = std::mismatch(spans.begin(), spans.end(), reference.begin());
            require(differs == spans.end(), "Zoom-Spannen weichen von der Pixelreferenz ab bei Zoom " + number(zoom) +
                                                " Pixel " + std::to_string(differs - spans.begin()));
        }
    }
    pass("Zoom-Gelaende pixelgleich zur Einzelpixelreferenz in vier Zoomstufen und am Weltuebergang");
}

void checkOverviewScroll(Client& client, SDL_Renderer* renderer) {
    const OffscreenTarget target(renderer, client.width, client.height);
    const SDL_Rect area = client.viewport();
    for (const double zoom : {0.5, 3.0, 18.0}) {
        client.focusGeography(vienna, zoom);
        client.renderOverview(renderer, false);
        const std::vector<std::uint32_t> earlier = client.layers->terrain.overviewPixels();
        const Camera from = client.camera;
        client.camera.x += 37;
        client.camera.y -= 23;
        const std::string message =
            "Verschobener Kartenpuffer weicht vom vollstaendigen Neuaufbau ab bei Zoom " + number(zoom);
        // The layer must take the shortcut, or the comparison below proves nothing.
        require(overviewShift(earlier, from, client.camera, area.w, area.h).has_value(), message);
        client.renderOverview(renderer, false);
        require(client.layers->terrain.overviewPixels() == overviewRaster(overviewOf(client)), message);
    }
    pass("Kartenpuffer beim Verschieben pixelgleich zum Neuaufbau in drei Zoomstufen");
}

}  // namespace zalvek::checks
