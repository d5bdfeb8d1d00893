#pragma once

#include "Camera.hpp"
#include "drawing/RiverGraphics.hpp"
#include "drawing/RiverIndex.hpp"
#include "Hex.hpp"
#include "layers/MapLayer.hpp"
#include "Map.hpp"
#include "raster/LayerCache.hpp"
#include "raster/LayerTiles.hpp"
#include "raster/PixelFrame.hpp"
#include "Sdl.hpp"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace zalvek {

// Whether source river `river` carries a bridge; read from the edge itself, as the river layer
// asks this for every segment of the view.
inline bool sourceBridged(const Map& map, std::size_t river) {
    return river < map.rivers().size() && map.rivers()[river].bridge;
}

// The river ribbons and bridges of the view. It keeps the ribbons of the view and those around
// the mouse until the view, size, map or mouse change, the game map's river edges by place, and
// the drawn layer in a window-sized texture; on the software renderer that layer is drawn on
// the CPU into a pixel buffer of the map area.
class RiverLayer final : public MapLayer {
public:
    // Whether the view shows the river layer: a world map shows its rivers in the overview
    // raster when zoomed out.
    bool shown(const Client& client) const override;
    // The layer, kept in a window-sized texture until the view or the map changes; a pan by
    // whole pixels moves it and draws only the uncovered strips.
    void draw(const Client& client, const LayerCanvas& canvas) override;
    void dropCache() override;
    // Whether this frame draws the whole layer anew on the CPU; its meshes, which depend on
    // nothing the terrain draws, are then built ahead by prepareAhead while the terrain is drawn.
    bool aheadDue(const Client& client, const LayerCanvas& canvas) const override;
    void prepareAhead(const Client& client) override;

    // The ribbons of the segments near the view, rebuilt when the view, size or map changed.
    const RiverGraphics& riverGraphics(const Client& client);
    // The ribbons of the game map's river segments near the world rectangle lo..hi, projected by
    // `view`; the rivers' own margin around the rectangle keeps the ribbons inside it the same
    // as in the graphics of any larger rectangle.
    RiverGraphics riversNear(const Client& client, const Camera& view, Point lo, Point hi);
    // The ribbons around the mouse, enough for every hit test there; rebuilt when the view, size,
    // map or mouse changed.
    const RiverGraphics& riversAroundMouse(const Client& client);
    // The game map's river edges by place, built on first use.
    const RiverIndex& gameRiverIndex(const Client& client);
    // Draws the ribbons of the map area, or of the region of it, through the view's local
    // frame, and returns the pixels it drew on.
    PixelBounds drawRiverBands(const Client& client, const LayerCanvas& canvas, const SDL_Rect* region = nullptr);
    // The meshes of the ribbons reaching into the part `area` of the map area, computed in the
    // view's local frame and put on the screen as the software renderer would cut them when
    // `whole`.
    RiverGraphics::Layers riverLayers(const Client& client, const SDL_Rect& area, bool whole);

    // The layer texture: a streaming one while the layer is drawn on the CPU, else a render
    // target; none before the first draw.
    const Texture& texture() const { return texture_; }
    // The map area's layer as the CPU drew it last.
    const std::vector<std::uint32_t>& pixels() const { return pixels_; }
    // Whether meshes built ahead still wait for a frame.
    bool meshesAhead() const { return layersAhead.has_value(); }

private:
    // What renderRiverRaster does this frame: whether it draws on the CPU at all (under the
    // renderer's draw blend mode), whether its buffer fits the map area and already shows the
    // view, and the pan it can shift by.
    struct RiverRasterPlan {
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        bool cpu = false;
        bool sized = false;
        bool current = false;
        std::optional<PixelPan> pan;
    };
    RiverRasterPlan riverRasterPlan(const Client& client, const LayerCanvas& canvas) const;
    // The layer on the software renderer, drawn on the CPU into the pixel buffer and kept in a
    // streaming texture; false, with nothing drawn, on other renderers or when the meshes would
    // blend.
    bool renderRiverRaster(const Client& client, const LayerCanvas& canvas);

    std::optional<RiverGraphics> visibleRivers;
    CacheKey visibleKey;
    std::optional<RiverGraphics> mouseRivers;
    CacheKey mouseRiversKey;
    Point mouseRiversAt;
    std::optional<RiverIndex> riverIndex;
    const RiverEdge* riverIndexEdges = nullptr;  // the rivers it was built for
    std::size_t riverIndexCount = 0;
    Texture texture_;
    Texture spare;  // the other half of the layer's shift
    CacheKey key;
    PixelBounds bounds;                  // what the texture path drew
    std::vector<std::uint32_t> pixels_;  // the map area's layer on the CPU
    LayerTiles tiles;                    // where pixels_ holds ribbons
    // The meshes of the whole map area built ahead, with the view they show.
    std::optional<std::pair<CacheKey, RiverGraphics::Layers>> layersAhead;
};

}  // namespace zalvek
