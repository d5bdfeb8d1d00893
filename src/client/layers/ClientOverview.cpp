// The two pixel rasters of the map: the world overview of the map area and the minimap.

#include "Client.hpp"
#include "drawing/Font.hpp"
#include "drawing/FrameColors.hpp"
#include "raster/PixelPicture.hpp"
#include "drawing/WorldOverview.hpp"

#include <cmath>

namespace zalvek {

namespace {

// Draws two pixel rasters of a world map into textures kept between frames: a small one at the
// right of the window and a large one filling the map area. The small one is painted once and
// stays until its texture is reset, while the view outline and unit dots are drawn over it on each
// call. The large one is repainted when camera, size, map generation or river flag changes,
// reusing shifted pixels where it can.
constexpr int miniLeft = 256;
constexpr MiniRect miniArea{0, 125, 242, 121};

}  // namespace

WorldOverview Client::miniGeometry() const {
    WorldOverview g;
    if (world.map.isWorld()) {
        // 100 columns give a period of about 173.2 world units.
        g.period = world.map.width() * sqrt3;
        g.height = world.map.worldExtent().y;
    }
    g.area = miniArea;
    // Follows the right window edge: at width 1280 the area starts at x 1024 and ends 14 pixels
    // short of the edge.
    g.area.x = width - miniLeft;
    return g;
}

void Client::renderMini(SDL_Renderer* renderer) const {
    if (!world.map.isWorld()) {
        return;
    }
    const WorldOverview g = miniGeometry();
    const SDL_Rect target{static_cast<int>(g.area.x), static_cast<int>(g.area.y), static_cast<int>(g.area.w),
                          static_cast<int>(g.area.h)};
    if (!miniTexture) {
        Texture texture(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, target.w,
                                          target.h));
        if (!texture) {
            throw std::runtime_error(SDL_GetError());
        }
        // Runs only while no texture is kept, so a map change must reset miniTexture, as
        // buildBridge does.
        const std::vector<std::uint32_t> pixels = minimapRaster(world.map, gameMap(), g);
        sdlCheck(SDL_UpdateTexture(texture.get(), nullptr, pixels.data(), target.w * 4));
        miniTexture = std::move(texture);
    }
    sdlCheck(SDL_RenderCopy(renderer, miniTexture.get(), nullptr, &target));

    const Point lo = camera.toWorld({0, static_cast<double>(headerHeight)});
    const Point hi = camera.toWorld({static_cast<double>(width - panelWidth), static_cast<double>(height - footerHeight)});
    sdlCheck(SDL_SetRenderDrawColor(renderer, gold.r, gold.g, gold.b, gold.a));
    for (const MiniRect& r : g.viewport(lo, hi)) {
        // At least 2 x 2 pixels, so the view stays visible at the highest zoom.
        const SDL_Rect outline{static_cast<int>(r.x), static_cast<int>(r.y),
                               std::max(static_cast<int>(std::ceil(r.w)), 2),
                               std::max(static_cast<int>(std::ceil(r.h)), 2)};
        sdlCheck(SDL_RenderDrawRect(renderer, &outline));
    }

    for (const Unit& unit : world.army.units()) {
        const Point m = g.toMini(gameWorld(unit.position));
        const SDL_Color dot = selectedUnit == unit.id ? gold : frame::sideColor(unit.side);
        // The cast drops the fraction before centring: 100.7 gives a dot covering columns 99 to
        // 101.
        rect(renderer, {static_cast<int>(m.x) - 1, static_cast<int>(m.y) - 1, 3, 3}, dot);
    }
}

void Client::renderOverview(SDL_Renderer* renderer, bool includeRivers) const {
    const SDL_Rect area{0, headerHeight, width - panelWidth, height - headerHeight - footerHeight};
    const CacheKey key = currentKey(camera);
    std::optional<OverviewShift> shift;
    // These defaults mean a full repaint without reuse; they stand when only the river flag or the
    // map generation changed, as neither branch below then runs.
    bool recompute = true;
    if (!overviewTexture || overviewKey.width != width || overviewKey.height != height) {
        overviewTexture.reset();
        overviewTexture = opaqueStreamingTexture(renderer, area.w, area.h);
        overviewKey.width = width;
        overviewKey.height = height;
        overviewPixels.clear();
    } else if (includeRivers == overviewRivers && mapGeneration == overviewKey.generation) {
        recompute = !(key == overviewKey);
        if (recompute) {
            shift = overviewShift(overviewPixels, overviewKey.camera, camera, area.w, area.h);
        }
    }
    if (recompute) {
        // The new raster goes into the buffer of the one before the last, so no frame allocates;
        // the threads that paint or draw rows also write them into the texture.
        const LockedPixels locked(overviewTexture.get());
        const PixelRows rows = locked.rows();
        // With rivers the rows are withheld here, because the river table's draw fills the texture
        // from the finished raster instead.
        paintOverview({world.map, gameMap(), camera, gameCamera(), area}, shift, overviewSpare,
                      includeRivers ? nullptr : &rows);
        // Must follow the painting, whose shift was worked out against the old overviewPixels, and
        // precede the river drawing, which reads the new raster from there.
        std::swap(overviewPixels, overviewSpare);
        if (includeRivers) {
            // Rivers never enter the kept raster, so reused pixels carry no stale river lines.
            if (!overviewRiverTable || !overviewRiverTable->describes(world.map, mapGeneration)) {
                // Camera moves keep the table; a new map generation, such as after a bridge is
                // built, replaces it.
                overviewRiverTable.emplace(world.map, mapGeneration);
            }
            overviewRiverTable->draw(
                world.map, camera, camera.toWorld({0, static_cast<double>(area.y)}),
                camera.toWorld({static_cast<double>(area.w), static_cast<double>(area.y + area.h)}), area,
                overviewPixels.data(), rows);
        }
        overviewKey = key;
        overviewRivers = includeRivers;
    }
    // The lock's scope has ended by here, so the texture is no longer being written when it is
    // copied.
    sdlCheck(SDL_RenderCopy(renderer, overviewTexture.get(), nullptr, &area));
}

}  // namespace zalvek
