/*
 * Draws roads as line segments, looking up fields by their stored hex but placing everything by
 * the shown one.
 */
#include "layers/RoadLayer.hpp"

#include "Client.hpp"
#include "drawing/Font.hpp"
#include "drawing/FrameColors.hpp"

namespace zalvek {

bool RoadLayer::shown(const Client& client) const { return client.world.map.hasRoads(); }

// Roads join the centres of neighbouring road fields; a bridge field gets a gold mark.
void RoadLayer::draw(const Client& client, const LayerCanvas& canvas) {
    const Map& map = client.world.map;
    const Camera& camera = client.camera;
    SDL_Renderer* renderer = canvas.renderer;
    client.forVisibleOn(map, camera, [&](Hex shown, Hex stored) {
        const Tile tile = map.at(stored);
        if (!tile.road) {
            return;
        }
        const Point centre = camera.toScreen(hexToWorld(shown));
        for (const Hex next : neighbors(shown)) {
            // Only the lookup uses the canonical hex; the line ends at next itself, so it stays
            // beside this field even where the two differ.
            const std::optional<Hex> c = map.canonical(next);
            if (c && map.at(*c).road) {
                line(renderer, centre, camera.toScreen(hexToWorld(next)), frame::road);
            }
        }
        if (tile.bridge) {
            // A centre at (100, 50) gives a mark from (96, 47), 8 wide and 6 high.
            rect(renderer, {static_cast<int>(centre.x) - 4, static_cast<int>(centre.y) - 3, 8, 6}, gold);
        }
    });
}

}  // namespace zalvek
