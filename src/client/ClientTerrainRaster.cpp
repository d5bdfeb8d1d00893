// The world's detail terrain composed on the CPU for the software renderer.

#include "Client.hpp"
#include "LayerCache.hpp"
#include "PixelPicture.hpp"
#include "TriangleRaster.hpp"
#include "WorldOverview.hpp"

#include <algorithm>
#include <iterator>
#include <span>

namespace zalvek {

namespace {

// Below this many fields per thread, cutting pieces is not worth another thread.
constexpr std::size_t pieceFieldsPerThread = 48;

// Clears the pixels of `local` (raster pixels of the map area `area`) to overviewHole, draws the
// triangles over them and returns the rectangle bounding the pixels still holding it, empty
// when the triangles covered everything; bands of rows on threads, each band cleared, drawn
// and searched by one thread.
SDL_Rect drawPieces(const std::vector<RasterTriangle>& triangles, const TexturePixels& atlas,
                    std::vector<std::uint32_t>& pixels, const SDL_Rect& area, const SDL_Rect& local) {
    const std::size_t count = static_cast<std::size_t>(local.w) * static_cast<std::size_t>(local.h);
    std::vector<PixelBounds> holes(threadsFor(count, trianglePixelsPerThread, workerCount()));
    runParts(static_cast<unsigned>(holes.size()), [&](unsigned part, unsigned parts) {
        const RowBlock rows = rowBlock(static_cast<std::size_t>(local.h), part, parts);
        const int top = local.y + static_cast<int>(rows.first);
        const int bottom = local.y + static_cast<int>(rows.last);
        for (int y = top; y < bottom; ++y) {
            std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * area.w + local.x, local.w, overviewHole);
        }
        const SDL_Rect clip{local.x + area.x, local.y + area.y, local.w, local.h};
        rasterTriangleRows(triangles, atlas, pixels.data(), area.w, {area.x, area.y}, clip, top + area.y,
                           bottom + area.y);
        for (int y = top; y < bottom; ++y) {
            const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y) * area.w;
            const auto hole = std::find(row + local.x, row + local.x + local.w, overviewHole);
            if (hole != row + local.x + local.w) {
                const auto lastHole = std::find(std::make_reverse_iterator(row + local.x + local.w),
                                                std::make_reverse_iterator(hole), overviewHole);
                holes[part].add(static_cast<double>(hole - row), y, static_cast<double>(lastHole.base() - row - 1), y);
            }
        }
    });
    PixelBounds all;
    for (const PixelBounds& band : holes) {
        all.add(band);
    }
    return all.empty() ? SDL_Rect{local.x, local.y, 0, 0} : all.rect();
}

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
        // Holes are rare at detail zoom, and the overview paints the same pixel whatever
        // rectangle around it is asked for.
        const SDL_Rect holes = drawPieces(batches[i], atlas, pixels, area, local);
        if (holes.w > 0 && holes.h > 0) {
            fillOverviewHoles(source, pixels, holes);
        }
    }
    sdlCheck(SDL_UpdateTexture(terrainRasterTexture.get(), nullptr, pixels.data(), area.w * 4));
    terrainRasterKey = key;
    sdlCheck(SDL_RenderCopy(renderer, terrainRasterTexture.get(), nullptr, &area));
    return true;
}

}  // namespace zalvek
