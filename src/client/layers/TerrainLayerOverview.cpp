// The overview raster of the map area, the world map's terrain below the detail zoom and the
// base of its field pieces: painted on the CPU and kept in a streaming texture.

#include "layers/TerrainLayer.hpp"

#include "Client.hpp"
#include "drawing/OverviewRaster.hpp"
#include "drawing/OverviewRivers.hpp"
#include "raster/LockedTexture.hpp"
#include "raster/PixelPicture.hpp"

#include <optional>
#include <utility>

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
        // The new raster goes into the buffer of the one before the last, so no frame allocates;
        // the threads that paint or draw rows also write them into the texture.
        const LockedPixels locked(overviewTexture.get());
        const PixelRows rows = locked.rows();
        paintOverview({map, client.gameMap(), camera, client.gameCamera(), area}, shift, overviewSpare,
                      includeRivers ? nullptr : &rows);
        std::swap(overviewPixels_, overviewSpare);
        if (includeRivers) {
            // Rivers never enter the kept raster, so reused pixels carry no stale river lines.
            if (!overviewRiverTable || !overviewRiverTable->describes(map, client.mapGeneration)) {
                overviewRiverTable.emplace(map, client.mapGeneration);
            }
            overviewRiverTable->draw(
                map, camera, camera.toWorld({0, static_cast<double>(area.y)}),
                camera.toWorld({static_cast<double>(area.w), static_cast<double>(area.y + area.h)}), area,
                overviewPixels_.data(), rows);
        }
        overviewKey = key;
        overviewRivers = includeRivers;
    }
    sdlCheck(SDL_RenderCopy(renderer, overviewTexture.get(), nullptr, &area));
}

}  // namespace zalvek
