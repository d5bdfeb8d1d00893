// The overview raster of the map area, the world map's terrain below the detail zoom and the
// base of its field pieces: painted on the CPU and kept in a streaming texture.

#include "layers/TerrainLayer.hpp"

#include "Client.hpp"
#include "drawing/OverviewRaster.hpp"
#include "drawing/OverviewRivers.hpp"
#include "raster/LayerCache.hpp"
#include "raster/LockedTexture.hpp"
#include "raster/PixelPicture.hpp"

#include <optional>
#include <utility>
#include <vector>

namespace zalvek {

void TerrainLayer::renderOverview(const Client& client, SDL_Renderer* renderer, bool includeRivers) {
    const Map& map = client.world.map;
    const Camera& camera = client.camera;
    const SDL_Rect area = client.viewport();
    const CacheKey key = client.currentKey(camera);
    std::optional<OverviewShift> shift;
    bool recompute = true;
    if (!overviewTexture || overviewKey.width != client.width || overviewKey.height != client.height) {
        overviewTexture.reset();
        overviewTexture = opaqueStreamingTexture(renderer, area.w, area.h);
        overviewKey.width = client.width;
        overviewKey.height = client.height;
        overviewPixels_.clear();
    } else if (includeRivers == overviewRivers && client.mapGeneration == overviewKey.generation) {
        recompute = !(key == overviewKey);
        if (recompute) {
            shift = overviewShift(overviewPixels_, overviewKey.camera, camera, area.w, area.h);
        }
    }
    if (recompute) {
        // The picture with rivers moves with the raster, as far as its lines allow.
        std::optional<PixelPan> pan;
        if (shift) {
            pan = PixelPan{shift->dx, shift->dy};
        }
        const Camera before = overviewKey.camera;
        // The new raster goes into the buffer of the one before the last, so no frame allocates;
        // the threads that paint or draw rows also write them into the texture.
        const LockedPixels locked(overviewTexture.get());
        const PixelRows rows = locked.rows();
        paintOverview({map, client.gameMap(), camera, client.gameCamera(), area}, shift, overviewSpare,
                      includeRivers ? nullptr : &rows);
        std::swap(overviewPixels_, overviewSpare);
        if (includeRivers) {
            drawOverviewRivers(client, area, before, pan, rows);
        }
        overviewKey = key;
        overviewRivers = includeRivers;
    }
    sdlCheck(SDL_RenderCopy(renderer, overviewTexture.get(), nullptr, &area));
}

// Rivers never enter the kept raster, so reused pixels carry no stale river lines. While the
// view pans the picture with them is kept apart: after a pan by whole pixels from the view
// `before` it is shifted, and only what the lines' table names afresh is drawn again. Other
// frames draw straight into the texture and keep nothing, which saves them a copy.
void TerrainLayer::drawOverviewRivers(const Client& client, const SDL_Rect& area, const Camera& before,
                                      const std::optional<PixelPan>& pan, const PixelRows& rows) {
    const Map& map = client.world.map;
    const Camera& camera = client.camera;
    if (!overviewRiverTable || !overviewRiverTable->describes(map, client.mapGeneration)) {
        overviewRiverTable.emplace(map, client.mapGeneration);
    }
    const Point lo = camera.toWorld({0, static_cast<double>(area.y)});
    const Point hi = camera.toWorld({static_cast<double>(area.w), static_cast<double>(area.y + area.h)});
    if (!pan) {
        overviewShown_.clear();
        overviewRiverTable->draw(map, camera, lo, hi, area, overviewPixels_.data(), rows);
        return;
    }
    if (overviewShown_.size() == overviewPixels_.size()) {
        // The picture before stays in its buffer until the shifted one is done.
        shiftPixelsInto(overviewShown_, overviewShownSpare, area.w, area.h, *pan);
        if (overviewRiverTable->drawPanned(map, before, camera, lo, hi, area, overviewPixels_, overviewShownSpare,
                                           *pan)) {
            std::swap(overviewShown_, overviewShownSpare);
            const auto h = static_cast<std::size_t>(area.h);
            const unsigned parts = threadsFor(overviewShown_.size(), pixelsPerThread, workerCount());
            runParts(parts, [&](unsigned part, unsigned count) {
                const RowBlock block = rowBlock(h, part, count);
                copyRows(overviewShown_, area.w, rows,
                         {0, static_cast<int>(block.first), area.w, static_cast<int>(block.last - block.first)});
            });
            return;
        }
    }
    overviewShown_.resize(overviewPixels_.size());
    overviewRiverTable->draw(map, camera, lo, hi, area, overviewPixels_.data(),
                             {overviewShown_.data(), static_cast<std::size_t>(area.w)}, workerCount(), &rows);
}

}  // namespace zalvek
