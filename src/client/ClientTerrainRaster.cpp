// The world's detail terrain composed on the CPU for the software renderer.

#include "Client.hpp"
#include "LayerCache.hpp"
#include "PixelPicture.hpp"
#include "TriangleRaster.hpp"
#include "WorldOverview.hpp"

namespace zalvek {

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
        const TerrainIcons pieces = fieldPieceBatch(&region, true);
        std::optional<std::vector<RasterTriangle>> triangles =
            rendererRaster(pieces.batch(), pieces.triangles(), atlas.width, atlas.height);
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
