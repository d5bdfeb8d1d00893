// The minimap: the whole world as a pixel raster, with the view outlined and the units as dots.

#include "Client.hpp"
#include "drawing/Font.hpp"
#include "drawing/FrameColors.hpp"
#include "drawing/MinimapRaster.hpp"
#include "drawing/WorldOverview.hpp"

#include <cmath>
#include <stdexcept>

namespace zalvek {

WorldOverview Client::miniGeometry() const {
    WorldOverview g;
    if (world.map.isWorld()) {
        g.period = world.map.period();
        g.height = world.map.worldExtent().y;
    }
    const SDL_Rect area = layout().minimap;
    g.area = {static_cast<double>(area.x), static_cast<double>(area.y), static_cast<double>(area.w),
              static_cast<double>(area.h)};
    return g;
}

void Client::renderMini(SDL_Renderer* renderer) const {
    if (!world.map.isWorld()) {
        return;
    }
    const WorldOverview g = miniGeometry();
    const SDL_Rect target{static_cast<int>(g.area.x), static_cast<int>(g.area.y), static_cast<int>(g.area.w),
                          static_cast<int>(g.area.h)};
    int textureWidth = 0;
    int textureHeight = 0;
    if (miniTexture) {
        sdlCheck(SDL_QueryTexture(miniTexture.get(), nullptr, nullptr, &textureWidth, &textureHeight));
    }
    // The raster has one pixel per drawable pixel of the minimap, so a scaled interface shows it
    // as sharp; a short layout gives the minimap another size, and its raster is made anew.
    WorldOverview drawn = g;
    drawn.area = {g.area.x * uiScale, g.area.y * uiScale, g.area.w * uiScale, g.area.h * uiScale};
    const int rasterWidth = target.w * uiScale;
    const int rasterHeight = target.h * uiScale;
    if (!miniTexture || textureWidth != rasterWidth || textureHeight != rasterHeight) {
        Texture texture(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, rasterWidth,
                                          rasterHeight));
        if (!texture) {
            throw std::runtime_error(SDL_GetError());
        }
        const std::vector<std::uint32_t> pixels = minimapRaster(world.map, gameMap(), drawn);
        sdlCheck(SDL_UpdateTexture(texture.get(), nullptr, pixels.data(), rasterWidth * 4));
        miniTexture = std::move(texture);
    }
    sdlCheck(SDL_RenderCopy(renderer, miniTexture.get(), nullptr, &target));

    const SDL_Rect map = viewport();
    const Point lo = camera.toWorld({static_cast<double>(map.x), static_cast<double>(map.y)});
    const Point hi = camera.toWorld({static_cast<double>(map.x + map.w), static_cast<double>(map.y + map.h)});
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
        rect(renderer, {static_cast<int>(m.x) - 1, static_cast<int>(m.y) - 1, 3, 3}, dot);
    }
}

}  // namespace zalvek
