// The world's detail terrain composed on the CPU for the software renderer.

#include "layers/TerrainLayer.hpp"

#include "Client.hpp"
#include "drawing/OverviewRaster.hpp"
#include "raster/LayerCache.hpp"
#include "raster/LockedTexture.hpp"
#include "raster/PixelPicture.hpp"
#include "raster/TriangleRaster.hpp"

#include <algorithm>
#include <iterator>

namespace zalvek {

std::optional<SDL_Rect> TerrainLayer::composeFieldPieces(const Client& client, std::vector<std::uint32_t>& pixels,
                                                         const SDL_Rect& region, unsigned threads,
                                                         const PixelRows* copy) const {
    const SDL_Rect area = client.viewport();
    const TexturePixels atlas = client.terrainArt.cpuPixels();
    const std::size_t count =
        static_cast<std::size_t>(std::max(region.w, 0)) * static_cast<std::size_t>(std::max(region.h, 0));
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
        const TerrainIcons pieces = fieldPieceBatch(client, &band, true);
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
bool TerrainLayer::renderTerrainRaster(const Client& client, const LayerCanvas& canvas) {
    const Map& map = client.world.map;
    if (!map.isWorld() || !client.terrainDetailsVisible() || !client.terrainArt.isOpaque() || !canvas.software) {
        return false;
    }
    SDL_Renderer* renderer = canvas.renderer;
    const SDL_Rect area = client.viewport();
    const CacheKey key = client.currentKey(client.camera);
    const bool sized = rasterTexture && rasterKey_.width == client.width && rasterKey_.height == client.height;
    if (sized && rasterKey_ == key) {
        sdlCheck(SDL_RenderCopy(renderer, rasterTexture.get(), nullptr, &area));
        return true;
    }
    std::optional<PixelPan> pan;
    if (sized && rasterKey_.generation == client.mapGeneration) {
        pan = pixelPan(rasterKey_.camera, client.camera, area.w, area.h);
    }
    const std::vector<SDL_Rect> regions = pan ? uncoveredStrips(area, *pan) : std::vector<SDL_Rect>{area};
    std::vector<std::uint32_t>& pixels = rasterPixels;
    pixels.resize(static_cast<std::size_t>(area.w) * area.h);
    if (pan) {
        shiftPixels(pixels, area.w, area.h, *pan);
    }
    if (!sized) {
        rasterTexture.reset();
        rasterTexture = opaqueStreamingTexture(renderer, area.w, area.h);
    }
    // A full composition writes every pixel, so its bands copy their rows into the texture as
    // they finish; after a pan the texture takes the whole shifted picture at the end.
    std::optional<LockedPixels> locked;
    std::optional<PixelRows> rows;
    if (!pan) {
        rows = locked.emplace(rasterTexture.get()).rows();
    }
    const OverviewSource source{map, client.gameMap(), client.camera, client.gameCamera(), area};
    for (const SDL_Rect& region : regions) {
        const std::optional<SDL_Rect> holes =
            composeFieldPieces(client, pixels, region, workerCount(), rows ? &*rows : nullptr);
        if (!holes) {
            // The kept pixels are spoilt; without a size in the key the next composition
            // starts afresh.
            rasterKey_ = {};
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
        sdlCheck(SDL_UpdateTexture(rasterTexture.get(), nullptr, pixels.data(), area.w * 4));
    }
    rasterKey_ = key;
    sdlCheck(SDL_RenderCopy(renderer, rasterTexture.get(), nullptr, &area));
    return true;
}

}  // namespace zalvek
