#pragma once

#include "Camera.hpp"
#include "drawing/BorderStroke.hpp"
#include "Hex.hpp"
#include "layers/MapLayer.hpp"
#include "raster/LayerCache.hpp"
#include "raster/LayerTiles.hpp"
#include "Sdl.hpp"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace zalvek {

// The active country's border: a gold line on a dark casing, dashed for disputed areas, meshed
// in groups of segments, drawn on the CPU for the software renderer, and kept in a window-sized
// texture while the view stays put.
class CountryBorderLayer final : public MapLayer {
public:
    using Lines = std::vector<std::vector<Point>>;

    bool shown(const Client& client) const override;
    // The layer, timed when timings are on.
    void draw(const Client& client, const LayerCanvas& canvas) override;
    void dropCache() override;

    // The country's border polylines in world units, cached until the map generation changes.
    const Lines& linesOf(const Client& client, std::size_t country);
    // The border mesh of the map area, or of what reaches into the region, into the groups:
    // groups of segments in order, meshed on `threads` threads or as many as they deserve.
    // `whole` cuts vertices down to whole pixels, as the software renderer does, and then meshes
    // each stroke with fewer triangles that fill the same pixels; `fans` keeps every stroke's
    // full fan, the mesh those are checked against.
    void buildMesh(const Client& client, bool whole, const SDL_Rect* region,
                   std::optional<unsigned> threads = std::nullopt, bool fans = false);
    // The groups' casings and then their lines as one mesh in vertices() and indices().
    void joinMesh();
    // The triangles of the last border mesh.
    std::size_t meshTriangles() const;
    // The mesh drawn in one call.
    void renderGeometry(const Client& client, const LayerCanvas& canvas, const SDL_Rect* region = nullptr);
    // On the software renderer: the whole layer drawn into pixels() as that renderer draws its
    // mesh, on `threads` threads or as many as the pixels it reaches deserve, and the changes
    // uploaded into the texture; false when the renderer would draw the mesh otherwise than its
    // CPU copy.
    bool raster(const Client& client, SDL_Texture* texture, std::optional<unsigned> threads = std::nullopt);
    // The layer through its texture, redrawn only when the view, the window, the map generation
    // or the active country change.
    void render(const Client& client, const LayerCanvas& canvas);

    const std::vector<SDL_Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    // The layer as raster() drew it last, window-sized, and where it is not empty.
    const std::vector<std::uint32_t>& pixels() const { return pixels_; }
    const LayerTiles& pixelTiles() const { return pixelTiles_; }
    SDL_Texture* texture() const { return texture_.get(); }
    // Geometry submissions of the current frame, and the time its draw took with timings on.
    std::size_t drawCalls() const { return drawCalls_; }
    double milliseconds() const { return milliseconds_; }
    void timeDraws(bool on) { timed_ = on; }

private:
    std::unordered_map<std::size_t, Lines> lines_;
    unsigned linesGeneration_ = 0;
    std::vector<BorderMesh> meshes_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<std::uint32_t> pixels_;
    int pixelsWidth_ = 0;
    LayerTiles pixelTiles_;
    bool timed_ = false;
    double milliseconds_ = 0;
    std::size_t drawCalls_ = 0;
    Texture texture_;
    Texture spare_;  // the other half of the layer's shift
    SDL_Renderer* textureRenderer_ = nullptr;
    CacheKey textureKey_;
    std::optional<std::size_t> textureCountry_;
    LayerTiles textureTiles_;  // where the texture holds something
};

}  // namespace zalvek
