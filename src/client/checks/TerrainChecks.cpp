// Checks of the terrain around Stockerau: with a diagnostic atlas of one flat colour per cell,
// every detail pixel shows the base terrain of its game field, or the water of the detailed map;
// zoomed out, only the flat terrain colours show, without seams or city areas.

#include "checks/CheckSupport.hpp"
#include "Client.hpp"
#include "drawing/PixelColors.hpp"
#include "drawing/TerrainDisplay.hpp"
#include "drawing/TerrainIcons.hpp"
#include "drawing/TerrainTexture.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace zalvek::checks {

namespace {

constexpr int atlasCells = terrainAtlasColumns * terrainAtlasRows;

// A colour per atlas cell that no terrain colour and no other cell shares.
SDL_Color cellColor(int cell) {
    return {static_cast<Uint8>(10 * cell + 5), static_cast<Uint8>(200 - 10 * cell), static_cast<Uint8>(7 * cell), 255};
}

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

Surface diagnosticAtlas() {
    Surface atlas(SDL_CreateRGBSurfaceWithFormat(0, TerrainArt::atlasWidth, TerrainArt::atlasHeight, 32,
                                                 SDL_PIXELFORMAT_ARGB8888),
                  SDL_FreeSurface);
    if (!atlas) {
        throw std::runtime_error(SDL_GetError());
    }
    require(atlas->format->BitsPerPixel == 32, "Diagnoseatlas benoetigt 32 Bit");
    const int w = TerrainArt::atlasWidth / terrainAtlasColumns;
    const int h = TerrainArt::atlasHeight / terrainAtlasRows;
    for (int cell = 0; cell < atlasCells; ++cell) {
        const SDL_Color c = cellColor(cell);
        const SDL_Rect area{cell % terrainAtlasColumns * w, cell / terrainAtlasColumns * h, w, h};
        sdlCheck(SDL_FillRect(atlas.get(), &area, SDL_MapRGBA(atlas->format, c.r, c.g, c.b, c.a)));
    }
    return atlas;
}

// The terrain each diagnostic colour stands for; the second forest picture is forest too.
std::unordered_map<std::uint32_t, Terrain> diagnosticTerrains() {
    std::unordered_map<std::uint32_t, Terrain> terrains;
    for (int t = 0; t < terrainCount; ++t) {
        terrains.emplace(pixelValue(cellColor(t)), static_cast<Terrain>(t));
    }
    terrains.emplace(pixelValue(cellColor(secondForestCell)), Terrain::Forest);
    return terrains;
}

// While it lives, the client draws its terrain with another atlas.
class SwappedAtlas {
public:
    SwappedAtlas(Client& client, TerrainArt art) : client(client), kept(std::move(client.terrainArt)) {
        client.terrainArt = std::move(art);
    }
    ~SwappedAtlas() { client.terrainArt = std::move(kept); }
    SwappedAtlas(const SwappedAtlas&) = delete;
    SwappedAtlas& operator=(const SwappedAtlas&) = delete;

private:
    Client& client;
    TerrainArt kept;
};

std::vector<std::uint32_t> terrainPixels(Client& client, SDL_Renderer* renderer, const OffscreenTarget& target) {
    const SDL_Rect area = client.viewport();
    target.clear();
    sdlCheck(SDL_RenderSetClipRect(renderer, &area));
    client.drawTerrain(renderer);
    sdlCheck(SDL_RenderSetClipRect(renderer, nullptr));
    return target.pixels(area);
}

}  // namespace

void checkTerrainAroundStockerau(Client& client, SDL_Renderer* renderer) {
    const auto stockerau = std::find_if(client.world.cities.begin(), client.world.cities.end(),
                                        [](const City& city) { return city.name == "Stockerau"; });
    require(stockerau != client.world.cities.end(), "Stockerau fuer Zoompruefung fehlt");
    const Point centre = client.cityWorld(static_cast<std::size_t>(stockerau - client.world.cities.begin()));
    const OffscreenTarget target(renderer, client.width, client.height);
    const SDL_Rect area = client.viewport();
    const Map& grid = client.gameMap();

    // Detail zoom with flat cell colours: a pixel well inside one game field and one field of
    // the detailed map shows water where the detailed map has water, else the field's base
    // terrain; a city field shows its base terrain throughout.
    std::size_t land = 0;
    std::size_t probed = 0;
    {
        const SwappedAtlas diagnostic(client, TerrainArt::fromSurface(renderer, *diagnosticAtlas()));
        const std::unordered_map<std::uint32_t, Terrain> terrains = diagnosticTerrains();
        const char* mixed = "Mehrere sichtbare Grundgelaendetypen in einem Hexfeld";
        for (const double zoom : {14.0, 20.0, 32.0}) {
            client.centerOn(centre, zoom);
            const std::vector<std::uint32_t> pixels = terrainPixels(client, renderer, target);
            const auto fieldsAt = [&](double x, double y) {
                const Point world = client.camera.toWorld({x, y});
                return std::pair{client.gameAt(world), client.world.map.canonical(worldToHex(world))};
            };
            for (int y = 2; y < area.h - 2; y += 3) {
                for (int x = 2; x < area.w - 2; x += 3) {
                    const double cx = x + 0.5;
                    const double cy = area.y + y + 0.5;
                    const auto fields = fieldsAt(cx, cy);
                    if (!fields.first || !fields.second || fieldsAt(cx - 2, cy - 2) != fields ||
                        fieldsAt(cx + 2, cy - 2) != fields || fieldsAt(cx - 2, cy + 2) != fields ||
                        fieldsAt(cx + 2, cy + 2) != fields) {
                        continue;
                    }
                    const Hex field = *fields.first;
                    const Terrain base = fieldLandTerrain(grid, field);
                    const bool urban = grid.at(field).terrain == Terrain::City;
                    const bool wet = client.world.map.at(*fields.second).terrain == Terrain::Water;
                    const Terrain expected = !urban && wet ? Terrain::Water : base;
                    const auto shown = terrains.find(pixels[static_cast<std::size_t>(y) * area.w + x]);
                    require(shown != terrains.end() && shown->second == expected, mixed);
                    ++probed;
                    land += expected != Terrain::Water ? 1 : 0;
                }
            }
        }
    }
    require(land >= 10000, "Zu wenige Landpixel fuer Gelaende-Eindeutigkeitspruefung");
    pass(std::to_string(probed) + " Detailpixel zeigen ausschliesslich den Grundtyp ihres Spielfelds");

    // Zoomed out, the terrain is the flat raster of the displayed terrains: no seam between the
    // detailed map's fields and no city area shows.
    std::vector<std::uint32_t> allowed{backgroundPixel};
    for (int t = 0; t < terrainCount; ++t) {
        if (static_cast<Terrain>(t) != Terrain::City) {
            allowed.push_back(pixelValue(color(static_cast<Terrain>(t))));
        }
    }
    for (const double zoom : {12.0, 7.0, 4.0, 2.0}) {
        client.centerOn(centre, zoom);
        for (const std::uint32_t pixel : terrainPixels(client, renderer, target)) {
            require(std::find(allowed.begin(), allowed.end(), pixel) != allowed.end(),
                    "Alte Hexnaht oder Stadtflaeche beim Herauszoomen sichtbar");
        }
    }
    pass("Keine alten Hexnaehte oder gestreckten Stadtflaechen in vier Zoomstufen");
}

}  // namespace zalvek::checks
