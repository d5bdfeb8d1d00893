#pragma once

#include "drawing/OverviewRivers.hpp"
#include "drawing/TerrainIcons.hpp"
#include "layers/MapLayer.hpp"
#include "raster/LayerCache.hpp"
#include "raster/LockedTexture.hpp"
#include "Sdl.hpp"
#include "WorkerThreads.hpp"

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace zalvek {

// The terrain of the map area; on a world map over the overview raster when zoomed out. It
// keeps the layer in a window-sized texture until the view or the map changes, the world's
// detail terrain composed on the CPU for the software renderer with its texture, and the
// overview raster of the map area with its texture and the table of the rivers drawn into it.
class TerrainLayer final : public MapLayer {
public:
    bool shown(const Client& client) const override;
    // The cached terrain layer; on a world map at detail zoom a pan by whole pixels shifts it
    // and draws only the uncovered strips.
    void draw(const Client& client, const LayerCanvas& canvas) override;
    // Releases the textures and buffers and forgets what they showed.
    void dropCache() override;

    // The terrain of the whole map area, into the current target; the caller sets the clip. With
    // a region, world maps leave out field pieces that cannot show inside it.
    void drawTerrain(const Client& client, const LayerCanvas& canvas, const SDL_Rect* region = nullptr);
    // The pixel raster of the map area, rivers included on request.
    void renderOverview(const Client& client, SDL_Renderer* renderer, bool includeRivers);
    // The pieces of the visible game fields as one batch; with a region only those of fields
    // that can show inside it; with whole pixels their points rounded down.
    TerrainIcons fieldPieceBatch(const Client& client, const SDL_Rect* region, bool wholePixels) const;
    // Composes the pieces of the fields that can show inside the region (window pixels) into
    // its part of `pixels`, the map area's raster (see renderTerrainRaster), as the software
    // renderer draws them: the part cleared to overviewHole, then the pieces drawn. Bands of
    // rows on up to `threads` threads, each band cutting the fields that reach into it and
    // drawing only its rows. Gives the rectangle (raster pixels) bounding what is left as holes,
    // empty when nothing is; nothing, with the part's pixels undefined, when the renderer would
    // draw some pieces as rectangles. With `copy`, each band also copies its finished rows there.
    std::optional<SDL_Rect> composeFieldPieces(const Client& client, std::vector<std::uint32_t>& pixels,
                                               const SDL_Rect& region, unsigned threads = workerCount(),
                                               const PixelRows* copy = nullptr) const;

    // The last overview raster, without rivers.
    const std::vector<std::uint32_t>& overviewPixels() const { return overviewPixels_; }
    // The view the detail terrain composed on the CPU shows; empty when it shows none.
    const CacheKey& rasterKey() const { return rasterKey_; }

private:
    // The passes of drawTerrain: field pieces of a world map; flat colours, tiles and seams of
    // other maps.
    void drawFieldPieces(const Client& client, const LayerCanvas& canvas, const SDL_Rect* region) const;
    void drawFlatTerrain(const Client& client, SDL_Renderer* renderer) const;
    void drawTerrainTiles(const Client& client, SDL_Renderer* renderer) const;
    void drawTerrainSeams(const Client& client, SDL_Renderer* renderer) const;
    // The world's detail terrain composed on the CPU for the software renderer; false where
    // that does not apply.
    bool renderTerrainRaster(const Client& client, const LayerCanvas& canvas);
    // The layer drawn afresh into its texture.
    void redrawTerrain(const Client& client, const LayerCanvas& canvas);
    // The layer moved by the pan since its key with only the uncovered strips drawn; false when
    // the last picture cannot be kept.
    bool shiftTerrain(const Client& client, const LayerCanvas& canvas);
    // The overview's river lines over the new raster into the texture's rows; after a pan from
    // the view `before` also into overviewShown_, drawn only where the lines may not have moved
    // with the pan when it holds the picture before.
    void drawOverviewRivers(const Client& client, const SDL_Rect& area, const Camera& before,
                            const std::optional<PixelPan>& pan, const PixelRows& rows);

    Texture texture;
    Texture spare;  // the other half of the layer's shift
    CacheKey key;
    // The detail terrain composed on the CPU (renderTerrainRaster): map-area pixels and texture.
    Texture rasterTexture;
    std::vector<std::uint32_t> rasterPixels;
    CacheKey rasterKey_;
    Texture overviewTexture;
    std::vector<std::uint32_t> overviewPixels_;
    std::vector<std::uint32_t> overviewSpare;  // the raster before, kept for its memory
    std::vector<std::uint32_t> overviewShown_;      // the last raster with its rivers, while panning
    std::vector<std::uint32_t> overviewShownSpare;  // the one before, kept for its memory
    std::optional<OverviewRivers> overviewRiverTable;
    CacheKey overviewKey;
    bool overviewRivers = true;
};

}  // namespace zalvek
