// The detail lakes: outlines finer than the map's fields, scan-converted row by row over the
// terrain from zoom 7, textured per game field at detail zoom, and kept in a cache texture.

#include "layers/LakeDetailsLayer.hpp"

#include "Client.hpp"
#include "drawing/TerrainDisplay.hpp"
#include "drawing/TerrainIcons.hpp"
#include "raster/FieldRuns.hpp"
#include "raster/LayerCache.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace zalvek {

namespace {

constexpr double lakeDetailScale = 7;

// The x positions where the horizontal line at y crosses the rings, sorted; pairs of them
// bound the inside by the even-odd rule.
void crossings(const std::vector<std::vector<Point>>& rings, double y, std::vector<double>& found) {
    found.clear();
    for (const std::vector<Point>& ring : rings) {
        for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
            const Point a = ring[j];
            const Point b = ring[i];
            if ((y < a.y) != (y < b.y)) {
                found.push_back(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y));
            }
        }
    }
    std::sort(found.begin(), found.end());
}

}  // namespace

bool LakeDetailsLayer::shown(const Client& client) const {
    return client.world.map.isWorld() && client.camera.scale >= lakeDetailScale;
}

void LakeDetailsLayer::draw(const Client& client, const LayerCanvas& canvas) { render(client, canvas); }

void LakeDetailsLayer::dropCache() {
    texture_.reset();
    key_ = {};
    bounds_ = {};
}

void LakeDetailsLayer::render(const Client& client, const LayerCanvas& canvas) {
    if (!shown(client)) {
        return;
    }
    SDL_Renderer* renderer = canvas.renderer;
    renderCachedLayer(renderer, texture_, key_, bounds_, client.currentKey(client.camera), client.viewport(),
                      [&] { return drawLakes(client, renderer); });
}

// Every pixel of the map area whose centre lies inside a detail lake becomes water: solid rows
// of the water colour, or at detail zoom strips textured like the game field they lie in.
// City fields keep their look there.
PixelBounds LakeDetailsLayer::drawLakes(const Client& client, SDL_Renderer* renderer) const {
    PixelBounds drawn;
    if (!shown(client)) {
        return drawn;
    }
    const World& world = client.world;
    const Camera& camera = client.camera;
    const SDL_Rect area = client.viewport();
    const double period = world.map.period();
    const double perDegree = period / 360.0;
    const double columnScale = camera.scale * camera.horizontalScale;
    const int right = area.x + area.w - 1;
    const int lastRow = area.y + area.h - 1;
    const auto project = [&](Point geography, int copy) {
        return camera.toScreen({period * copy + (180 + geography.x) * perDegree,
                                (world.map.height() * (90 - geography.y) / 180 - 0.5) * 1.5});
    };
    const bool textured = client.terrainDetailsVisible();
    const Map& grid = client.gameMap();
    const Camera game = client.gameCamera();
    TerrainIcons water(client.terrainArt.get());
    std::vector<SDL_Rect> solid;
    std::vector<std::vector<Point>> rings;
    std::vector<double> xs;

    const std::vector<double> columns = pixelColumnCentres(game, 0, textured ? right + 1 : 0);
    // Consecutive pixels of one game field, the field under each pixel centre, become one
    // textured strip of the row; the row's geometry gives the fields' runs.
    const auto texture = [&](int first, int last, int y) {
        const FieldRuns runs(game, 0, game.toWorld({0, y + 0.5}).y);
        const auto strip = [&](int start, int end, Hex field) {
            const std::optional<Hex> stored = grid.canonical(field);
            if (stored && grid.at(*stored).terrain != Terrain::City) {
                const double x0 = start;
                const double x1 = end;
                water.addTerrainArea(Terrain::Water, screenCorners(field, game),
                                     {{x0, y + 0.0}, {x1, y + 0.0}, {x1, y + 1.0}, {x0, y + 1.0}}, 0);
            }
        };
        // A pixel on an edge is a run of its own, which may belong to the field beside it.
        std::optional<std::pair<int, Hex>> open;
        int openEnd = first;
        runs.forEach(first, last + 1, columns.data(), [&](int start, int end, Hex field) {
            if (open && open->second == field) {
                openEnd = end;
                return;
            }
            if (open) {
                strip(open->first, openEnd, open->second);
            }
            open.emplace(start, field);
            openEnd = end;
        });
        if (open) {
            strip(open->first, openEnd, open->second);
        }
    };

    for (const Country& lake : world.lakes.detailAreas()) {
        for (const CountryPolygon& polygon : lake.polygons) {
            const int firstCopy = static_cast<int>(
                std::ceil(((0 - camera.x) / columnScale - (180 + polygon.maximum.x) * perDegree) / period));
            const int lastCopy = static_cast<int>(std::floor(
                ((right + 1 - camera.x) / columnScale - (180 + polygon.minimum.x) * perDegree) / period));
            for (int copy = firstCopy; copy <= lastCopy; ++copy) {
                const int top = std::max(area.y,
                                         static_cast<int>(std::ceil(project(polygon.maximum, copy).y - 0.5)));
                const int bottom =
                    std::min(lastRow, static_cast<int>(std::floor(project(polygon.minimum, copy).y - 0.5)));
                if (top > bottom) {
                    continue;
                }
                rings.resize(polygon.rings.size());
                for (std::size_t k = 0; k < polygon.rings.size(); ++k) {
                    rings[k].clear();
                    for (const Point& p : polygon.rings[k]) {
                        rings[k].push_back(project(p, copy));
                    }
                }
                for (int y = top; y <= bottom; ++y) {
                    crossings(rings, y + 0.5, xs);
                    for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
                        const int first = std::max(0, static_cast<int>(std::ceil(xs[i] - 0.5)));
                        const int last = std::min(right, static_cast<int>(std::floor(xs[i + 1] - 0.5)));
                        if (first > last) {
                            continue;
                        }
                        drawn.add(first, y, last, y);
                        if (textured) {
                            texture(first, last, y);
                        } else {
                            solid.push_back({first, y, last - first + 1, 1});
                        }
                    }
                }
            }
        }
    }
    if (!solid.empty()) {
        const SDL_Color c = color(Terrain::Water);
        sdlCheck(SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a));
        sdlCheck(SDL_RenderFillRects(renderer, solid.data(), static_cast<int>(solid.size())));
    }
    water.draw(renderer);
    return drawn;
}

}  // namespace zalvek
