// The field marks: hexagon outlines, the highlight of a game field in every world copy and the
// tile cursor under the mouse.

#include "layers/TileCursorLayer.hpp"

#include "Client.hpp"
#include "drawing/Font.hpp"
#include "layers/MapLayers.hpp"
#include "raster/LayerCache.hpp"

#include <algorithm>
#include <array>

namespace zalvek {

namespace {

constexpr SDL_Color cursorColor{159, 222, 235, 255};

// Centre and arm are in screen pixels, so callers project the point first and the cross keeps its
// size at every zoom; an arm of 2 reaches 2 pixels to each side.
void cross(SDL_Renderer* renderer, Point centre, double arm, SDL_Color color) {
    line(renderer, {centre.x - arm, centre.y}, {centre.x + arm, centre.y}, color);
    line(renderer, {centre.x, centre.y - arm}, {centre.x, centre.y + arm}, color);
}

}  // namespace

// draw does not repeat this test, so a caller that skips it could mark a field while the mouse is
// outside the map.
bool TileCursorLayer::shown(const Client& client) const { return client.onMap(client.mouse); }

void TileCursorLayer::draw(const Client& client, const LayerCanvas& canvas) {
    const Camera view = client.gameCamera();
    const Hex field = worldToHex(view.toWorld(client.mouse));
    // Only tests that the field belongs to the game map. The uncanonical field is the one drawn,
    // so the mark stays on the world copy under the mouse.
    if (!client.gameMap().canonical(field)) {
        return;
    }
    if (client.camera.scale >= 4) {
        outline(client, canvas.renderer, field, cursorColor, false, true);
    } else {
        cross(canvas.renderer, view.toScreen(hexToWorld(field)), 2, cursorColor);
    }
}

void TileCursorLayer::outline(const Client& client, SDL_Renderer* renderer, Hex h, SDL_Color color, bool thick,
                              bool gameplay) {
    const Camera& camera = client.camera;
    const Camera view = gameplay ? client.gameCamera() : camera;
    // Half the zoom, cut to a whole number: zoom 3 gives one ring, 5 gives two, and 8 would give
    // four but is capped at three. A second ring needs zoom 4 and a third zoom 6, so the factor
    // below never falls under 2/3 and no ring collapses.
    const int count = thick ? std::clamp(static_cast<int>(0.5 * camera.scale), 1, 3) : 1;
    const Point centre = hexToWorld(h);
    const std::array<Point, 6> shape = corners(h);
    for (int inset = 0; inset < count; ++inset) {
        // Each nested outline lies one screen pixel further inside.
        const double factor = 1 - inset / camera.scale;
        std::array<Point, 6> ring;
        for (int i = 0; i < 6; ++i) {
            ring[i] = view.toScreen({centre.x + (shape[i].x - centre.x) * factor,
                                     centre.y + (shape[i].y - centre.y) * factor});
        }
        // The modulo joins corner 5 back to corner 0 and closes the ring.
        for (int i = 0; i < 6; ++i) {
            line(renderer, ring[i], ring[(i + 1) % 6], color);
        }
    }
}

void TileCursorLayer::highlight(const Client& client, SDL_Renderer* renderer, Hex canonical, SDL_Color color) {
    const Map& grid = client.gameMap();
    const Camera view = client.gameCamera();
    const auto [first, last] = client.fieldCopies(canonical);
    // With these limits a world map's outlines have three rings, while other maps start with one
    // at zoom 2.
    const bool outlined = client.camera.scale >= (client.world.map.isWorld() ? 7 : 2);
    // Both ends of the range are included. Copies lie one map width apart in q: with width 100, q
    // 3 in copy -1 becomes -97.
    for (int copy = first; copy <= last; ++copy) {
        const Hex field{canonical.q + copy * grid.width(), canonical.r};
        if (outlined) {
            outline(client, renderer, field, color, true, true);
        } else {
            cross(renderer, view.toScreen(hexToWorld(field)), 3, color);
        }
    }
}

void Client::outline(SDL_Renderer* renderer, Hex h, SDL_Color color, bool thick, bool gameplay) const {
    TileCursorLayer::outline(*this, renderer, h, color, thick, gameplay);
}

void Client::highlight(SDL_Renderer* renderer, Hex canonical, SDL_Color color) const {
    TileCursorLayer::highlight(*this, renderer, canonical, color);
}

void Client::renderTileCursor(SDL_Renderer* renderer) const {
    layers->tileCursor.drawShown(*this, LayerCanvas::of(renderer));
}

}  // namespace zalvek
