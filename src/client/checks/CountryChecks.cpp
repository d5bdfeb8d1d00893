// Checks of the country display: Austria's border layer read back from an off-screen target.

#include "checks/CheckSupport.hpp"
#include "checks/InteractionChecks.hpp"
#include "Client.hpp"
#include "drawing/Font.hpp"
#include "drawing/PixelColors.hpp"
#include "layers/MapLayers.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zalvek {

using checks::require;

namespace {

// Opaque black with alpha in the top byte; a read-back pixel of this value counts as not drawn on.
constexpr std::uint32_t black = 0xFF000000u;

}  // namespace

// Leaves the selected country and the camera changed; smokeWorldControls puts both back after its
// sequence.
void smokeCountryBorders(Client& client, SDL_Renderer* renderer) {
    client.focusCountry("AUT");
    const std::vector<std::vector<Point>>& lines = client.linesOf(*client.selectedCountry);
    // The polyline with the most points, not the greatest length; its middle point lies on the
    // border, so each zoom centred there has a line in view.
    const auto longest =
        std::max_element(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
    const Point onBorder = (*longest)[longest->size() / 2];

    const checks::OffscreenTarget target(renderer, client.width, client.height);
    const SDL_Rect area = client.viewport();
    // The border layer alone, over black.
    const auto borderLayer = [&] {
        // Without clearing, pixels left by the previous call would satisfy the comparisons below.
        target.clear();
        client.renderCountry(renderer);
        return target.pixels(area);
    };
    const std::uint32_t line = pixelValue(gold);
    for (const double zoom : {3.0, 8.0, 20.0, 45.0}) {
        client.centerOn(onBorder, zoom);
        const std::vector<std::uint32_t> drawn = borderLayer();
        // Only pixels of exactly the line colour count, not blended ones.
        require(std::count(drawn.begin(), drawn.end(), line) >= 20,
                "Kantengrenze Oesterreichs unsichtbar bei Zoom " + checks::number(zoom));
        // Both conditions matter: zero draw calls alone would not show that the kept picture still
        // appears.
        const std::vector<std::uint32_t> kept = borderLayer();
        require(client.layers->countryBorder.drawCalls() == 0 && kept == drawn,
                "Unveraenderte Grenzansicht wird neu gezeichnet");
        // The same place one world further west.
        client.camera.x -= client.world.map.period() * client.camera.scale * client.camera.horizontalScale;
        require(borderLayer() == drawn, "Kantengrenze in der Weltkopie verschieden");
    }

    // The Attersee lies inside Austria: no border may run over its water.
    const char* lake = "Grenzlinie auf dem Attersee innerhalb Oesterreichs";
    const Country* attersee = checks::lakeNamed(client, "Attersee");
    require(attersee != nullptr && !attersee->polygons.empty(), lake);
    const CountryPolygon& shape = attersee->polygons.front();
    const Point middle{(shape.minimum.x + shape.maximum.x) / 2, (shape.minimum.y + shape.maximum.y) / 2};
    client.centerOn(worldOfGeography(client.world.map, middle), 30);
    const std::vector<std::uint32_t> drawn = borderLayer();
    std::size_t water = 0;
    for (int y = 0; y < area.h; ++y) {
        for (int x = 0; x < area.w; ++x) {
            // Adding 0.5 probes the pixel's centre. The row offset applies to the screen position
            // only: with area.y = 40, read-back row 0 is probed at y = 40.5. Columns go in
            // unshifted, which relies on area.x being 0.
            const Point geography = client.geographyOf(client.camera.toWorld({x + 0.5, area.y + y + 0.5}));
            const bool inside = std::any_of(attersee->polygons.begin(), attersee->polygons.end(),
                                            [&](const CountryPolygon& p) { return p.contains(geography); });
            if (inside) {
                ++water;
                // Row-major index: with area.w = 800, x = 5 and y = 2 it is 1605.
                require(drawn[static_cast<std::size_t>(y) * area.w + x] == black, lake);
            }
        }
    }
    // Guards against an empty pass: with the lake out of view, the loop would have tested nothing.
    require(water >= 100, lake);
    checks::pass(
        "Kantengrenzen in vier Zoomstufen, zwischengespeichert, in der Weltkopie gleich, keine Linie im Attersee");
}

}  // namespace zalvek
