// The world's detail terrain composed on the CPU for the software renderer.

#include "Client.hpp"
#include "LayerCache.hpp"
#include "PixelPicture.hpp"
#include "TriangleRaster.hpp"
#include "WorldOverview.hpp"

#include <span>

namespace zalvek {

namespace {

// Below this many fields per thread, cutting pieces is not worth another thread.
constexpr std::size_t pieceFieldsPerThread = 48;

}  // namespace

std::optional<std::vector<RasterTriangle>> Client::fieldPieceRaster(const SDL_Rect& region, const TexturePixels& atlas,
                                                                    unsigned threads) const {
    const std::vector<std::pair<Hex, Hex>> fields = pieceFields(&region);
    std::vector<std::optional<std::vector<RasterTriangle>>> parts(threadsFor(fields.size(), pieceFieldsPerThread, threads));
    runParts(static_cast<unsigned>(parts.size()), [&](unsigned part, unsigned count) {
        const RowBlock run = rowBlock(fields.size(), part, count);
        const TerrainIcons pieces =
            fieldPieceBatch(std::span(fields).subspan(run.first, run.last - run.first), true);
        parts[part] = rendererRaster(pieces.batch(), pieces.triangles(), atlas.width, atlas.height);
    });
    // Every piece has vertices of its own, and the renderer pairs only triangles that share two
    // vertices, so no pair spans two runs: the runs' triangles in order are the whole batch's.
    std::vector<RasterTriangle> triangles;
    for (const std::optional<std::vector<RasterTriangle>>& part : parts) {
        if (!part) {
            return std::nullopt;
        }
        triangles.insert(triangles.end(), part->begin(), part->end());
    }
    return triangles;
}

// The world's detail terrain on the software renderer, composed on the CPU: the field pieces
// drawn as that renderer draws them, but on several threads, and the overview raster only
// where they leave pixels uncovered, since nothing shows through an opaque atlas. A pan by
// whole pixels shifts the last picture and composes only the uncovered strips. False, with
// nothing drawn, for a translucent atlas, other maps and zooms, other renderers, and batches
// with triangles the renderer would draw as rectangles.
bool Client::renderTerrainRaster(SDL_Renderer* renderer) const {
    const TexturePixels atlas = terrainArt.cpuPixels();
    if (!map.isWorld() || !terrainDetailsVisible() || !terrainArt.isOpaque() || !softwareRenderer(renderer)) {
        return false;
    }
    const SDL_Rect area = viewport();
    const CacheKey key = currentKey(camera);
    const bool sized = terrainRasterTexture && terrainRasterKey.width == width && terrainRasterKey.height == height;
    if (sized && terrainRasterKey == key) {
        sdlCheck(SDL_RenderCopy(renderer, terrainRasterTexture.get(), nullptr, &area));
        return true;
    }
    std::optional<PixelPan> pan;
    if (sized && terrainRasterKey.generation == mapGeneration) {
        pan = pixelPan(terrainRasterKey.camera, camera, area.w, area.h);
    }
    const std::vector<SDL_Rect> regions = pan ? uncoveredStrips(area, *pan) : std::vector<SDL_Rect>{area};
    std::vector<std::vector<RasterTriangle>> batches;
    for (const SDL_Rect& region : regions) {
        std::optional<std::vector<RasterTriangle>> triangles = fieldPieceRaster(region, atlas);
        if (!triangles) {
            terrainRasterKey = {};
            return false;
        }
        batches.push_back(std::move(*triangles));
    }
    if (!sized) {
        terrainRasterTexture.reset();
        terrainRasterTexture = opaqueStreamingTexture(renderer, area.w, area.h);
    }
    std::vector<std::uint32_t>& pixels = terrainRasterPixels;
    pixels.resize(static_cast<std::size_t>(area.w) * area.h);
    if (pan) {
        shiftPixels(pixels, area.w, area.h, *pan);
    }
    const OverviewSource source{map, gameMap(), camera, gameCamera(), area};
    for (std::size_t i = 0; i < regions.size(); ++i) {
        const SDL_Rect& region = regions[i];
        const SDL_Rect local{region.x - area.x, region.y - area.y, region.w, region.h};
        for (int y = local.y; y < local.y + local.h; ++y) {
            std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * area.w + local.x, local.w, overviewHole);
        }
        rasterTriangles(batches[i], atlas, pixels.data(), area.w, {area.x, area.y}, region);
        fillOverviewHoles(source, pixels, local);
    }
    sdlCheck(SDL_UpdateTexture(terrainRasterTexture.get(), nullptr, pixels.data(), area.w * 4));
    terrainRasterKey = key;
    sdlCheck(SDL_RenderCopy(renderer, terrainRasterTexture.get(), nullptr, &area));
    return true;
}

}  // namespace zalvek
