/*
 * Turns the game map's river edges into ribbons and keeps the results until their keys no longer
 * match. riversNear is the common source: it gathers segments through the place index for the
 * view, for the mouse and for the meshes that get drawn. draw tries the CPU raster first and falls
 * back to a texture that is shifted on pans. Meshes from prepareAhead wait in layersAhead for the
 * next raster draw, which takes them out whether or not it can use them.
 */
#include "layers/RiverLayer.hpp"

#include "Client.hpp"
#include "drawing/RiverSegments.hpp"

#include <algorithm>

namespace zalvek {

namespace {

// The river graphics cover the view and this many world units around it.
constexpr double riverMargin = 6;

// How far from the mouse, in pixels, a hit test at this physical scale can find something: the
// loose pick tolerance of a wide river, or a bridge's half length and half width with their
// four pixels to spare, stay below it.
double hitReach(double physical) { return physical + 20; }

}  // namespace

bool RiverLayer::shown(const Client& client) const {
    return !client.overviewVisible();
}

void RiverLayer::draw(const Client& client, const LayerCanvas& canvas) {
    // Both ways of drawing share texture_ and key. The CPU path gives up its streaming texture
    // before it returns false, so the fallback never draws into one.
    if (renderRiverRaster(client, canvas)) {
        return;
    }
    renderPannedLayer(canvas.renderer, canvas.software, texture_, spare, key, bounds,
                      client.currentKey(client.camera), client.viewport(),
                      [&](const SDL_Rect* region) { return drawRiverBands(client, canvas, region); });
}

// Cached contents and their keys go together. The emptied pixel buffer also makes the next CPU
// draw allocate and start over instead of shifting old pixels.
void RiverLayer::dropCache() {
    visibleRivers.reset();
    visibleKey = {};
    mouseRivers.reset();
    mouseRiversKey = {};
    mouseRiversAt = {};
    riverIndex.reset();
    riverIndexEdges = nullptr;
    riverIndexCount = 0;
    texture_.reset();
    spare.reset();
    key = {};
    bounds = {};
    pixels_ = {};
    tiles = {};
    layersAhead.reset();
}

bool RiverLayer::aheadDue(const Client& client, const LayerCanvas& canvas) const {
    if (!shown(client)) {
        return false;
    }
    const RiverRasterPlan plan = riverRasterPlan(client, canvas);
    // A pan needs meshes for the uncovered strips alone, and the raster ignores whole-area meshes
    // then, so building them ahead would be wasted.
    return plan.cpu && !plan.current && !plan.pan;
}

void RiverLayer::prepareAhead(const Client& client) {
    // The key stored with the meshes lets the raster reject them if the view changed in between.
    // This call may also build riverIndex, so nothing else may use the index while it runs.
    layersAhead.emplace(client.currentKey(client.camera), riverLayers(client, client.viewport(), true));
}

const RiverIndex& RiverLayer::gameRiverIndex(const Client& client) {
    const std::vector<RiverEdge>& rivers = client.gameMap().rivers();
    // The edge array's address and length stand for the map's identity. Edges changed in place
    // would go unnoticed, so such a change needs dropCache.
    if (!riverIndex || riverIndexEdges != rivers.data() || riverIndexCount != rivers.size()) {
        riverIndex.emplace(client.gameMap());
        riverIndexEdges = rivers.data();
        riverIndexCount = rivers.size();
    }
    return *riverIndex;
}

RiverGraphics RiverLayer::riversNear(const Client& client, const Camera& view, Point lo, Point hi) {
    RiverGraphics graphics;
    const Map& game = client.gameMap();
    const Point low{lo.x - riverMargin, lo.y - riverMargin};
    const Point high{hi.x + riverMargin, hi.y + riverMargin};
    const double physical = client.physicalRiverScale();
    const RiverEdge* first = game.rivers().data();
    const auto add = [&](Point a, Point b, const RiverEdge& edge) {
        // The edge's number is its distance from the first one, so riverSegments must pass on
        // references into the map's own array, not copies.
        const auto index = static_cast<std::size_t>(&edge - first);
        graphics.add(a, b, view.toScreen(a), view.toScreen(b), riverWidthPixels(edge.widthClass, physical),
                     edge.bridge, client.riverSourceOf(index), index);
    };
    gameRiverIndex(client).near(low, high, [&](std::size_t i) {
        // Segments stay in world coordinates here, and add projects them; the range i to i + 1
        // handles just the one edge the index named.
        riverSegments(game, low, high, [](Point p) { return p; }, add, i, i + 1);
    });
    return graphics;
}

const RiverGraphics& RiverLayer::riverGraphics(const Client& client) {
    const CacheKey current = client.currentKey(client.camera);
    if (visibleRivers && visibleKey == current) {
        // The reference points into the cache, so a later rebuild or dropCache ends what the
        // caller sees through it.
        return *visibleRivers;
    }
    const Camera view = client.gameCamera();
    const SDL_Rect area = client.viewport();
    const Point topLeft{static_cast<double>(area.x), static_cast<double>(area.y)};
    const Point bottomRight{static_cast<double>(area.x + area.w), static_cast<double>(area.y + area.h)};
    visibleRivers = riversNear(client, view, view.toWorld(topLeft), view.toWorld(bottomRight));
    visibleKey = current;
    return *visibleRivers;
}

const RiverGraphics& RiverLayer::riversAroundMouse(const Client& client) {
    const CacheKey current = client.currentKey(client.camera);
    const Point mouse = client.mouse;
    if (mouseRivers && mouseRiversKey == current && mouseRiversAt.x == mouse.x && mouseRiversAt.y == mouse.y) {
        return *mouseRivers;
    }
    const Camera view = client.gameCamera();
    // Dividing by the smaller of the two scales makes the box wide enough in both directions: 32
    // pixels at scale 16 with factors 1 and 0.5 reach 4 world units.
    const double reach =
        hitReach(client.physicalRiverScale()) / (view.scale * std::min(view.horizontalScale, view.verticalScale));
    const Point at = view.toWorld(mouse);
    mouseRivers = riversNear(client, view, {at.x - reach, at.y - reach}, {at.x + reach, at.y + reach});
    mouseRiversKey = current;
    mouseRiversAt = mouse;
    return *mouseRivers;
}

RiverGraphics::Layers RiverLayer::riverLayers(const Client& client, const SDL_Rect& area, bool whole) {
    const Camera view = client.gameCamera();
    // Ribbons are computed in the local frame and moved to the screen by its origin, which lets
    // pixels kept from before a pan match newly drawn strips. The search rectangle still uses the
    // full view, as area is in screen pixels.
    const PixelFrame frame = pixelFrame(view);
    const Point lo = view.toWorld({static_cast<double>(area.x), static_cast<double>(area.y)});
    const Point hi = view.toWorld({static_cast<double>(area.x + area.w), static_cast<double>(area.y + area.h)});
    // The region in the frame's own coordinates, where the ribbons are computed.
    const RiverGraphics::Region local{
        {static_cast<double>(area.x - frame.origin.dx), static_cast<double>(area.y - frame.origin.dy)},
        {static_cast<double>(area.x + area.w - frame.origin.dx),
         static_cast<double>(area.y + area.h - frame.origin.dy)}};
    return riversNear(client, frame.local, lo, hi).layers(client.physicalRiverScale(), {frame.origin, whole}, &local);
}

PixelBounds RiverLayer::drawRiverBands(const Client& client, const LayerCanvas& canvas, const SDL_Rect* region) {
    const SDL_Rect area = region != nullptr ? *region : client.viewport();
    riverLayers(client, area, canvas.software).draw(canvas.renderer);
    PixelBounds drawn;
    // The bounds are inclusive, hence the -1: 10 pixels from x 20 end at 29. The whole area is
    // reported without measuring the ribbons.
    drawn.add(area.x, area.y, area.x + area.w - 1, area.y + area.h - 1);
    return drawn;
}

}  // namespace zalvek
