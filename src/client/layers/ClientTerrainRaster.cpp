// The world's detail terrain composed on the CPU for the software renderer.

#include "Client.hpp"
#include "raster/LayerCache.hpp"
#include "raster/LockedTexture.hpp"
#include "raster/PixelPicture.hpp"
#include "raster/TriangleRaster.hpp"
#include "drawing/WorldOverview.hpp"

#include <algorithm>
#include <iterator>

namespace zalvek {

std::optional<SDL_Rect> Client::composeFieldPieces(std::vector<std::uint32_t>& pixels, const SDL_Rect& region,
                                                   unsigned threads, const PixelRows* copy) const {
    const SDL_Rect area = viewport();
    const TexturePixels atlas = terrainArt.cpuPixels();
    const std::size_t count = static_cast<std::size_t>(std::max(region.w, 0)) * static_cast<std::size_t>(std::max(region.h, 0));
    const unsigned parts = threadsFor(count, trianglePixelsPerThread, threads);
    std::vector<PixelBounds> holes(parts);
    std::vector<char> refused(parts, 0);
    runParts(parts, [&](unsigned part, unsigned bands) {
        const RowBlock rows = rowBlock(static_cast<std::size_t>(std::max(region.h, 0)), part, bands);
        const SDL_Rect band{region.x, region.y + static_cast<int>(rows.first), region.w,
                            static_cast<int>(rows.last - rows.first)};
        if (band.w <= 0 || band.h <= 0) {
            return;
        }
        // A field that reaches into no band row has no pixel there, so the band's triangles
        // draw its rows as the whole batch does; pieces of different fields never pair.
        const TerrainIcons pieces = fieldPieceBatch(&band, true);
        const std::optional<std::vector<RasterTriangle>> triangles =
            rendererRaster(pieces.batch(), pieces.triangles(), atlas.width, atlas.height);
        if (!triangles) {
            refused[part] = 1;
            return;
        }
        const int left = band.x - area.x;
        for (int y = band.y - area.y; y < band.y - area.y + band.h; ++y) {
            std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * area.w + left, band.w, overviewHole);
        }
        rasterTriangleRows(*triangles, atlas, pixels.data(), area.w, {area.x, area.y}, band, band.y, band.y + band.h);
        for (int y = band.y - area.y; y < band.y - area.y + band.h; ++y) {
            const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y) * area.w;
            const auto end = row + left + band.w;
            const auto hole = std::find(row + left, end, overviewHole);
            if (hole != end) {
                const auto lastHole =
                    std::find(std::make_reverse_iterator(end), std::make_reverse_iterator(hole), overviewHole);
                holes[part].add(static_cast<double>(hole - row), y, static_cast<double>(lastHole.base() - row - 1), y);
            }
        }
        if (copy != nullptr) {
            copyRows(pixels, area.w, *copy, {left, band.y - area.y, band.w, band.h});
        }
    });
    if (std::find(refused.begin(), refused.end(), 1) != refused.end()) {
        return std::nullopt;
    }
    PixelBounds all;
    for (const PixelBounds& band : holes) {
        all.add(band);
    }
    return all.empty() ? SDL_Rect{region.x - area.x, region.y - area.y, 0, 0} : all.rect();
}

// The world's detail terrain on the software renderer, composed on the CPU: the field pieces
// drawn as that renderer draws them, but on several threads, and the overview raster only
// where they leave pixels uncovered, since nothing shows through an opaque atlas. A pan by
// whole pixels shifts the last picture and composes only the uncovered strips. False, with
// nothing drawn, for a translucent atlas, other maps and zooms, other renderers, and batches
// with triangles the renderer would draw as rectangles.
bool Client::renderTerrainRaster(SDL_Renderer* renderer) const {
    if (!world.map.isWorld() || !terrainDetailsVisible() || !terrainArt.isOpaque() || !softwareRenderer(renderer)) {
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
    std::vector<std::uint32_t>& pixels = terrainRasterPixels;
    pixels.resize(static_cast<std::size_t>(area.w) * area.h);
    if (pan) {
        shiftPixels(pixels, area.w, area.h, *pan);
    }
    if (!sized) {
        terrainRasterTexture.reset();
        terrainRasterTexture = opaqueStreamingTexture(renderer, area.w, area.h);
    }
    // A full composition writes every pixel, so its bands copy their rows into the texture as
    // they finish; after a pan the texture takes the whole shifted picture at the end.
    std::optional<LockedPixels> locked;
    std::optional<PixelRows> rows;
    if (!pan) {
        rows = locked.emplace(terrainRasterTexture.get()).rows();
    }
    const OverviewSource source{world.map, gameMap(), camera, gameCamera(), area};
    for (const SDL_Rect& region : regions) {
        const std::optional<SDL_Rect> holes =
            composeFieldPieces(pixels, region, workerCount(), rows ? &*rows : nullptr);
        if (!holes) {
            // The kept pixels are spoilt; without a size in the key the next composition
            // starts afresh.
            terrainRasterKey = {};
            return false;
        }
        // Holes are rare at detail zoom, and the overview paints the same pixel whatever
        // rectangle around it is asked for.
        if (holes->w > 0 && holes->h > 0) {
            fillOverviewHoles(source, pixels, *holes);
            if (rows) {
                copyRows(pixels, area.w, *rows, *holes);
            }
        }
    }
    if (locked) {
        locked.reset();
    } else {
        sdlCheck(SDL_UpdateTexture(terrainRasterTexture.get(), nullptr, pixels.data(), area.w * 4));
    }
    terrainRasterKey = key;
    sdlCheck(SDL_RenderCopy(renderer, terrainRasterTexture.get(), nullptr, &area));
    return true;
}

}  // namespace zalvek
