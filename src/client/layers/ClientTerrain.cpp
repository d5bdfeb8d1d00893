// The terrain layer: the world overview with textured field pieces on world maps, flat colours,
// tiles and seams on other maps, its cache texture, and the field outlines and cursor.

#include "Client.hpp"
#include "drawing/Font.hpp"
#include "drawing/FrameColors.hpp"
#include "raster/LayerCache.hpp"
#include "drawing/TerrainDisplay.hpp"
#include "drawing/TerrainIcons.hpp"

namespace zalvek {

namespace {

constexpr SDL_Color cursorColor{159, 222, 235, 255};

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

void cross(SDL_Renderer* renderer, Point centre, double arm, SDL_Color color) {
    line(renderer, {centre.x - arm, centre.y}, {centre.x + arm, centre.y}, color);
    line(renderer, {centre.x, centre.y - arm}, {centre.x, centre.y + arm}, color);
}

}  // namespace

void Client::drawTerrain(SDL_Renderer* renderer, const SDL_Rect* region) const {
    if (world.map.isWorld()) {
        renderOverview(renderer, false);
        if (terrainDetailsVisible()) {
            drawFieldPieces(renderer, region);
        }
        return;
    }
    drawFlatTerrain(renderer);
    if (terrainDetailsVisible()) {
        drawTerrainTiles(renderer);
        drawTerrainSeams(renderer);
    }
}

void Client::drawFieldPieces(SDL_Renderer* renderer, const SDL_Rect* region) const {
    fieldPieceBatch(region, softwareRenderer(renderer)).draw(renderer);
}

// Every game field shows its one land terrain; only water of the detailed map cuts through it,
// except in city fields. For the software renderer the pieces' points are rounded down to whole
// pixels, as that renderer would truncate them anyway, so the picture moves exactly with a pan
// by whole pixels and the cached layer can be shifted.
TerrainIcons Client::fieldPieceBatch(const SDL_Rect* region, bool wholePixels) const {
    const Map& grid = gameMap();
    const Camera game = gameCamera();
    TerrainIcons textures(terrainArt.get());
    std::vector<Point> snapped;
    forVisibleGame([&](Hex visible, Hex field) {
        if (region != nullptr && !touches(screenCorners(visible, game), *region)) {
            return;
        }
        const std::uint32_t variation = terrainVariation(field);
        const Terrain land = fieldLandTerrain(grid, field);
        const bool urban = grid.at(field).terrain == Terrain::City;
        sourceFieldPieces(visible, [&](const std::array<Point, 6>& fieldCorners, const std::vector<Point>& piece,
                                       Terrain geographic) {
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
void Client::drawFlatTerrain(SDL_Renderer* renderer) const {
    std::vector<SDL_Vertex> flat;
    std::vector<int> fan;
    forVisible([&](Hex visible, Hex field) {
        const SDL_Color c = color(world.map.at(field).terrain);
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
void Client::drawTerrainTiles(SDL_Renderer* renderer) const {
    TerrainIcons icons(terrainArt.get());
    forVisible([&](Hex visible, Hex field) {
        const Terrain terrain = world.map.at(field).terrain;
        if (terrain != Terrain::City) {
            icons.addTile(terrain, screenCorners(visible, camera), terrainVariation(field));
        }
    });
    icons.draw(renderer);
}

void Client::drawTerrainSeams(SDL_Renderer* renderer) const {
    TerrainIcons transitions(terrainArt.get());
    forVisible([&](Hex visible, Hex field) {
        const Terrain terrain = world.map.at(field).terrain;
        const std::array<std::optional<Hex>, 6> donors = seamDonors(world.map, visible, terrain);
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

void Client::renderTerrain(SDL_Renderer* renderer) const {
    if (world.map.isWorld() && camera.scale < 2) {
        renderOverview(renderer, true);
        return;
    }
    // Without field pieces the world's terrain is the overview alone, which keeps its own
    // texture; a second cache would only add a copy of it.
    if (world.map.isWorld() && !terrainDetailsVisible()) {
        renderOverview(renderer, false);
        return;
    }
    if (renderTerrainRaster(renderer)) {
        return;
    }
    if (!SDL_RenderTargetSupported(renderer)) {
        drawTerrain(renderer);
        return;
    }
    const CacheKey key = currentKey(camera);
    const bool dirty = !(terrainKey == key);
    if (!terrainTexture || terrainKey.width != width || terrainKey.height != height) {
        terrainTexture.reset();
        terrainSpare.reset();
        terrainTexture.reset(
            SDL_CreateTexture(renderer, layerPixelFormat, SDL_TEXTUREACCESS_TARGET, width, height));
        if (!terrainTexture) {
            drawTerrain(renderer);  // the next frame tries again
            return;
        }
        terrainKey = {};
        redrawTerrain(renderer);
    } else if (dirty && !shiftTerrain(renderer)) {
        redrawTerrain(renderer);
    }
    terrainKey = key;
    const SDL_Rect area = viewport();
    sdlCheck(SDL_RenderSetClipRect(renderer, &area));
    sdlCheck(SDL_RenderCopy(renderer, terrainTexture.get(), nullptr, nullptr));
}

void Client::redrawTerrain(SDL_Renderer* renderer) const {
    startLayerTarget(renderer, terrainTexture.get(), viewport(), frame::background);
    drawTerrain(renderer);
    sdlCheck(SDL_SetRenderTarget(renderer, nullptr));
}

// Only the world's detail terrain is worth it, and only the software renderer, whose rounding
// the field pieces follow, moves it exactly; the full redraw is the reference it must equal.
bool Client::shiftTerrain(SDL_Renderer* renderer) const {
    const SDL_Rect area = viewport();
    if (!world.map.isWorld() || !terrainDetailsVisible() || terrainKey.generation != mapGeneration ||
        !softwareRenderer(renderer)) {
        return false;
    }
    const std::optional<PixelPan> pan = pixelPan(terrainKey.camera, camera, area.w, area.h);
    if (!pan) {
        return false;
    }
    return shiftLayerTexture(renderer, terrainTexture, terrainSpare, area, *pan, frame::background,
                             [&](const SDL_Rect& strip) { drawTerrain(renderer, &strip); });
}

void Client::outline(SDL_Renderer* renderer, Hex h, SDL_Color color, bool thick, bool gameplay) const {
    const Camera view = gameplay ? gameCamera() : camera;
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
        for (int i = 0; i < 6; ++i) {
            line(renderer, ring[i], ring[(i + 1) % 6], color);
        }
    }
}

void Client::highlight(SDL_Renderer* renderer, Hex canonical, SDL_Color color) const {
    const Map& grid = gameMap();
    const Camera view = gameCamera();
    const auto [first, last] = fieldCopies(canonical);
    const bool outlined = camera.scale >= (world.map.isWorld() ? 7 : 2);
    for (int copy = first; copy <= last; ++copy) {
        const Hex field{canonical.q + copy * grid.width(), canonical.r};
        if (outlined) {
            outline(renderer, field, color, true, true);
        } else {
            cross(renderer, view.toScreen(hexToWorld(field)), 3, color);
        }
    }
}

void Client::renderTileCursor(SDL_Renderer* renderer) const {
    if (!onMap(mouse)) {
        return;
    }
    const Camera view = gameCamera();
    const Hex field = worldToHex(view.toWorld(mouse));
    if (!gameMap().canonical(field)) {
        return;
    }
    if (camera.scale >= 4) {
        outline(renderer, field, cursorColor, false, true);
    } else {
        cross(renderer, view.toScreen(hexToWorld(field)), 2, cursorColor);
    }
}

}  // namespace zalvek
