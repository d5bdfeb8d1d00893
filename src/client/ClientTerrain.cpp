// The terrain layer: the world overview with textured field pieces on world maps, flat colours,
// tiles and seams on other maps, its cache texture, and the field outlines and cursor.

#include "Client.hpp"
#include "Font.hpp"
#include "FrameColors.hpp"
#include "TerrainDisplay.hpp"
#include "TerrainIcons.hpp"

namespace zalvek {

namespace {

constexpr SDL_Color cursorColor{159, 222, 235, 255};

// The arm is in screen pixels from the centre, so the mark keeps its size at any zoom, where an
// outlined field would shrink away.
void cross(SDL_Renderer* renderer, Point centre, double arm, SDL_Color color) {
    line(renderer, {centre.x - arm, centre.y}, {centre.x + arm, centre.y}, color);
    line(renderer, {centre.x, centre.y - arm}, {centre.x, centre.y + arm}, color);
}

}  // namespace

// Paints into whatever render target is current, so renderTerrain can use it for its cache texture
// and for the window alike. Later layers paint over earlier ones, which fixes their order: the
// ground first, then the textured pieces or tiles, and the seams over the tiles.
void Client::drawTerrain(SDL_Renderer* renderer) const {
    if (map.isWorld()) {
        renderOverview(renderer, false);
        if (terrainDetailsVisible()) {
            drawFieldPieces(renderer);
        }
        return;
    }
    drawFlatTerrain(renderer);
    if (terrainDetailsVisible()) {
        drawTerrainTiles(renderer);
        drawTerrainSeams(renderer);
    }
}

// Every game field shows its one land terrain; only water of the detailed map cuts through it,
// except in city fields.
void Client::drawFieldPieces(SDL_Renderer* renderer) const {
    const Map& grid = gameMap();
    TerrainIcons textures(terrainArt.get());
    forVisibleGame([&](Hex visible, Hex field) {
        // The variation depends on the map's own field, not on the visible position, so a field
        // looks the same in each world copy.
        const std::uint32_t variation = terrainVariation(field);
        const Terrain land = fieldLandTerrain(grid, field);
        const bool urban = grid.at(field).terrain == Terrain::City;
        sourceFieldPieces(visible, [&](const std::array<Point, 6>& fieldCorners, const std::vector<Point>& piece,
                                       Terrain geographic) {
            textures.addTerrainArea(urban ? land : fieldPieceTerrain(land, geographic), fieldCorners, piece,
                                    variation);
        });
    });
    textures.draw(renderer);
}

// One untextured hexagon per field in its terrain colour, cities included.
void Client::drawFlatTerrain(SDL_Renderer* renderer) const {
    std::vector<SDL_Vertex> flat;
    std::vector<int> fan;
    forVisible([&](Hex visible, Hex field) {
        const SDL_Color c = color(map.at(field).terrain);
        // Each field adds seven vertices, its centre at base and its corners at base + 1 to base +
        // 6. For the second field base is 7, and its last triangle (i = 5) is 7, 13, 8: the modulo
        // leads back to the first corner.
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
    // With no field in view the vector's data pointer may be null, which SDL reports as an error,
    // so the call is skipped.
    if (!flat.empty()) {
        sdlCheck(SDL_RenderGeometry(renderer, nullptr, flat.data(), static_cast<int>(flat.size()), fan.data(),
                                    static_cast<int>(fan.size())));
    }
}

// City fields keep their flat colour; the city symbol is drawn on top.
void Client::drawTerrainTiles(SDL_Renderer* renderer) const {
    TerrainIcons icons(terrainArt.get());
    forVisible([&](Hex visible, Hex field) {
        const Terrain terrain = map.at(field).terrain;
        if (terrain != Terrain::City) {
            icons.addTile(terrain, screenCorners(visible, camera), terrainVariation(field));
        }
    });
    icons.draw(renderer);
}

void Client::drawTerrainSeams(SDL_Renderer* renderer) const {
    TerrainIcons transitions(terrainArt.get());
    forVisible([&](Hex visible, Hex field) {
        const Terrain terrain = map.at(field).terrain;
        const std::array<std::optional<Hex>, 6> donors = seamDonors(map, visible, terrain);
        const std::array<Point, 6> receiving = screenCorners(visible, camera);
        for (int i = 0; i < 6; ++i) {
            if (!donors[i]) {
                continue;
            }
            // Reckoned from the visible position, so the neighbour's corners adjoin the receiving
            // field on screen even across the wrap of the map.
            const Hex donating{visible.q + across[i].q, visible.r + across[i].r};
            // The last two flags tell of a donor on the edge before this one and, at edge 5 only,
            // on edge 0. With donors on edges 0 and 5 alone, edge 0 passes false, false and edge 5
            // passes false, true, so the corner where the ring closes is reported once.
            transitions.addTransition(terrain, receiving, screenCorners(donating, camera), i,
                                      terrainVariation(*donors[i]), i > 0 && donors[i - 1].has_value(),
                                      i == 5 && donors[0].has_value());
        }
    });
    transitions.draw(renderer);
}

// Picks one route per call: the overview alone on world maps without field pieces, direct drawing
// where textures can't be render targets, and otherwise a window-sized texture that is redrawn
// only when its key changes.
void Client::renderTerrain(SDL_Renderer* renderer) const {
    if (map.isWorld() && camera.scale < 2) {
        renderOverview(renderer, true);
        return;
    }
    // Without field pieces the world's terrain is the overview alone, which keeps its own
    // texture; a second cache would only add a copy of it.
    if (map.isWorld() && !terrainDetailsVisible()) {
        renderOverview(renderer, false);
        return;
    }
    if (!SDL_RenderTargetSupported(renderer)) {
        drawTerrain(renderer);
        return;
    }
    const CacheKey key = currentKey(camera);
    bool dirty = !(terrainKey == key);
    if (!terrainTexture || terrainKey.width != width || terrainKey.height != height) {
        terrainTexture.reset();
        terrainTexture.reset(
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, width, height));
        if (!terrainTexture) {
            drawTerrain(renderer);  // the next frame tries again
            return;
        }
        terrainKey.width = width;
        terrainKey.height = height;
        // A new texture has undefined content, so it must be drawn even if the key happens to
        // match.
        dirty = true;
    }
    const SDL_Rect area = viewport();
    if (dirty) {
        // Dropping the caller's clip before the switch matters: the GL renderers otherwise keep
        // the window's scissor for an equal clip rectangle set on the texture.
        sdlCheck(SDL_RenderSetClipRect(renderer, nullptr));
        sdlCheck(SDL_SetRenderTarget(renderer, terrainTexture.get()));
        const SDL_Color clear = frame::background;
        sdlCheck(SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, clear.a));
        sdlCheck(SDL_RenderClear(renderer));
        sdlCheck(SDL_RenderSetClipRect(renderer, &area));
        drawTerrain(renderer);
        sdlCheck(SDL_SetRenderTarget(renderer, nullptr));
        terrainKey = key;
    }
    // The texture is as large as the window and carries background colour around the terrain; the
    // clip keeps that margin from covering what lies outside the map area.
    sdlCheck(SDL_RenderSetClipRect(renderer, &area));
    sdlCheck(SDL_RenderCopy(renderer, terrainTexture.get(), nullptr, nullptr));
}

void Client::outline(SDL_Renderer* renderer, Hex h, SDL_Color color, bool thick, bool gameplay) const {
    const Camera view = gameplay ? gameCamera() : camera;
    // A thick outline gains its second ring at scale 4 and its third at scale 6; at scale 1 the
    // product truncates to 0 and the clamp still gives one ring. The innermost factor therefore
    // stays at 2/3 or more, and no ring collapses or turns inside out.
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
    const bool outlined = camera.scale >= (map.isWorld() ? 7 : 2);
    // Both ends are inclusive; when no copy is in view, first lies above last and nothing is
    // drawn.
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
    // This field keeps the column under the mouse, which may belong to another world copy. The
    // canonical call only tests that the grid has such a field; drawing its result instead could
    // put the cursor on a different copy.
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
