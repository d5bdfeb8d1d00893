// The terrain layer: the world overview with textured field pieces on world maps, flat colours,
// tiles and seams on other maps, and its cache texture.

#include "layers/TerrainLayer.hpp"

#include "Client.hpp"
#include "ClientFieldPieces.hpp"
#include "drawing/FrameColors.hpp"
#include "drawing/TerrainDisplay.hpp"
#include "drawing/TerrainIcons.hpp"
#include "layers/MapLayers.hpp"
#include "raster/LayerCache.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace zalvek {

namespace {

// Whether points, widened by two pixels for the rounding of the renderer, reach into the rectangle.
bool touches(const std::array<Point, 6>& points, const SDL_Rect& r) {
    Point low = points[0];
    Point high = points[0];
    for (const Point& p : points) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    return high.x + 2 >= r.x && low.x - 2 <= r.x + r.w && high.y + 2 >= r.y && low.y - 2 <= r.y + r.h;
}

}  // namespace

bool TerrainLayer::shown(const Client&) const { return true; }

void TerrainLayer::draw(const Client& client, const LayerCanvas& canvas) {
    SDL_Renderer* renderer = canvas.renderer;
    const Map& map = client.world.map;
    if (client.overviewVisible()) {
        renderOverview(client, renderer, true);
        return;
    }
    // Without field pieces the world's terrain is the overview alone, which keeps its own
    // texture; a second cache would only add a copy of it.
    if (map.isWorld() && !client.terrainDetailsVisible()) {
        renderOverview(client, renderer, false);
        return;
    }
    if (renderTerrainRaster(client, canvas)) {
        return;
    }
    if (!SDL_RenderTargetSupported(renderer)) {
        drawTerrain(client, canvas);
        return;
    }
    const CacheKey current = client.currentKey(client.camera);
    const bool dirty = !(key == current);
    if (!texture || key.width != client.width || key.height != client.height) {
        texture.reset();
        spare.reset();
        texture.reset(
            SDL_CreateTexture(renderer, layerPixelFormat, SDL_TEXTUREACCESS_TARGET, client.width, client.height));
        if (!texture) {
            drawTerrain(client, canvas);  // the next frame tries again
            return;
        }
        key = {};
        redrawTerrain(client, canvas);
    } else if (dirty && !shiftTerrain(client, canvas)) {
        redrawTerrain(client, canvas);
    }
    key = current;
    const SDL_Rect area = client.viewport();
    sdlCheck(SDL_RenderSetClipRect(renderer, &area));
    sdlCheck(SDL_RenderCopy(renderer, texture.get(), nullptr, nullptr));
}

void TerrainLayer::redrawTerrain(const Client& client, const LayerCanvas& canvas) {
    SDL_Texture* const previous =
        startLayerTarget(canvas.renderer, texture.get(), client.viewport(), frame::background);
    drawTerrain(client, canvas);
    sdlCheck(SDL_SetRenderTarget(canvas.renderer, previous));
}

// Only the world's detail terrain is worth it, and only the software renderer, whose rounding
// the field pieces follow, moves it exactly; the full redraw is the reference it must equal.
bool TerrainLayer::shiftTerrain(const Client& client, const LayerCanvas& canvas) {
    const SDL_Rect area = client.viewport();
    if (!client.world.map.isWorld() || !client.terrainDetailsVisible() || key.generation != client.mapGeneration ||
        !canvas.software) {
        return false;
    }
    const std::optional<PixelPan> pan = pixelPan(key.camera, client.camera, area.w, area.h);
    if (!pan) {
        return false;
    }
    return shiftLayerTexture(canvas.renderer, texture, spare, area, *pan, frame::background,
                             [&](const SDL_Rect& strip) { drawTerrain(client, canvas, &strip); });
}

void TerrainLayer::dropCache() {
    texture.reset();
    spare.reset();
    key = {};
    rasterTexture.reset();
    rasterPixels = {};
    rasterKey_ = {};
    overviewTexture.reset();
    overviewPixels_ = {};
    overviewSpare = {};
    overviewShown_ = {};
    overviewShownSpare = {};
    overviewRiverTable.reset();
    overviewKey = {};
    overviewRivers = true;
}

void TerrainLayer::drawTerrain(const Client& client, const LayerCanvas& canvas, const SDL_Rect* region) {
    if (client.world.map.isWorld()) {
        renderOverview(client, canvas.renderer, false);
        if (client.terrainDetailsVisible()) {
            drawFieldPieces(client, canvas, region);
        }
        return;
    }
    drawFlatTerrain(client, canvas.renderer);
    if (client.terrainDetailsVisible()) {
        drawTerrainTiles(client, canvas.renderer);
        drawTerrainSeams(client, canvas.renderer);
    }
}

void TerrainLayer::drawFieldPieces(const Client& client, const LayerCanvas& canvas, const SDL_Rect* region) const {
    fieldPieceBatch(client, region, canvas.software).draw(canvas.renderer);
}

// Every game field shows its one land terrain; only water of the detailed map cuts through it,
// except in city fields. For the software renderer the pieces' points are rounded down to whole
// pixels, as that renderer would truncate them anyway, so the picture moves exactly with a pan
// by whole pixels and the cached layer can be shifted.
TerrainIcons TerrainLayer::fieldPieceBatch(const Client& client, const SDL_Rect* region, bool wholePixels) const {
    const Map& grid = client.gameMap();
    const Camera game = client.gameCamera();
    TerrainIcons textures(client.terrainArt.get());
    std::vector<Point> snapped;
    client.forVisibleGame([&](Hex visible, Hex field) {
        if (region != nullptr && !touches(screenCorners(visible, game), *region)) {
            return;
        }
        const std::uint32_t variation = terrainVariation(field);
        const Terrain land = fieldLandTerrain(grid, field);
        const bool urban = grid.at(field).terrain == Terrain::City;
        client.sourceFieldPieces(visible, [&](const std::array<Point, 6>& fieldCorners,
                                              const std::vector<Point>& piece, Terrain geographic) {
            const Terrain shown = urban ? land : fieldPieceTerrain(land, geographic);
            if (!wholePixels) {
                textures.addTerrainArea(shown, fieldCorners, piece, variation);
                return;
            }
            snapped.resize(piece.size());
            std::transform(piece.begin(), piece.end(), snapped.begin(),
                           [](Point p) { return Point{std::floor(p.x), std::floor(p.y)}; });
            textures.addTerrainArea(shown, fieldCorners, snapped, variation);
        });
    });
    return textures;
}

// One untextured hexagon per field in its terrain colour, cities included.
void TerrainLayer::drawFlatTerrain(const Client& client, SDL_Renderer* renderer) const {
    const Map& map = client.world.map;
    const Camera& camera = client.camera;
    std::vector<SDL_Vertex> flat;
    std::vector<int> fan;
    client.forVisible([&](Hex visible, Hex field) {
        const SDL_Color c = color(map.at(field).terrain);
        const int base = static_cast<int>(flat.size());
        const Point centre = camera.toScreen(hexToWorld(visible));
        flat.push_back({{static_cast<float>(centre.x), static_cast<float>(centre.y)}, c, {0, 0}});
        for (const Point& p : screenCorners(visible, camera)) {
            flat.push_back({{static_cast<float>(p.x), static_cast<float>(p.y)}, c, {0, 0}});
        }
        for (int i = 0; i < 6; ++i) {
            fan.insert(fan.end(), {base, base + 1 + i, base + 1 + (i + 1) % 6});
        }
    });
    if (!flat.empty()) {
        sdlCheck(SDL_RenderGeometry(renderer, nullptr, flat.data(), static_cast<int>(flat.size()), fan.data(),
                                    static_cast<int>(fan.size())));
    }
}

// City fields keep their flat colour; the city symbol is drawn on top.
void TerrainLayer::drawTerrainTiles(const Client& client, SDL_Renderer* renderer) const {
    const Map& map = client.world.map;
    TerrainIcons icons(client.terrainArt.get());
    client.forVisible([&](Hex visible, Hex field) {
        const Terrain terrain = map.at(field).terrain;
        if (terrain != Terrain::City) {
            icons.addTile(terrain, screenCorners(visible, client.camera), terrainVariation(field));
        }
    });
    icons.draw(renderer);
}

void TerrainLayer::drawTerrainSeams(const Client& client, SDL_Renderer* renderer) const {
    const Map& map = client.world.map;
    const Camera& camera = client.camera;
    TerrainIcons transitions(client.terrainArt.get());
    client.forVisible([&](Hex visible, Hex field) {
        const Terrain terrain = map.at(field).terrain;
        const std::array<std::optional<Hex>, 6> donors = seamDonors(map, visible, terrain);
        const std::array<Point, 6> receiving = screenCorners(visible, camera);
        for (int i = 0; i < 6; ++i) {
            if (!donors[i]) {
                continue;
            }
            const Hex donating{visible.q + across[i].q, visible.r + across[i].r};
            transitions.addTransition(terrain, receiving, screenCorners(donating, camera), i,
                                      terrainVariation(*donors[i]), i > 0 && donors[i - 1].has_value(),
                                      i == 5 && donors[0].has_value());
        }
    });
    transitions.draw(renderer);
}

void Client::drawTerrain(SDL_Renderer* renderer, const SDL_Rect* region) const {
    layers->terrain.drawTerrain(*this, LayerCanvas::of(renderer), region);
}

void Client::renderTerrain(SDL_Renderer* renderer) const {
    layers->terrain.draw(*this, LayerCanvas::of(renderer));
}

void Client::renderOverview(SDL_Renderer* renderer, bool includeRivers) const {
    layers->terrain.renderOverview(*this, renderer, includeRivers);
}

}  // namespace zalvek
