#pragma once

#include "Hex.hpp"
#include "layers/MapLayer.hpp"
#include "raster/LayerCache.hpp"
#include "raster/LayerTiles.hpp"
#include "raster/PixelFrame.hpp"
#include "Sdl.hpp"

#include <SDL.h>

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace zalvek {

class Countries;
class CountryGrid;
class Map;

// A piece of the border lines between two countries' territories: at most a few hundred
// points in world units of the loaded map, with its box, dashed for a disputed line.
struct BorderPiece {
    std::vector<Point> points;
    Point low;
    Point high;
    bool dashed = false;
};

// The border lines between the land territories of two countries in the country grid, chained
// along the fields' edges: solid ones, and dashed ones where a country of disputed status is one
// side or where a disputed area ends (also within one country's territory).
struct BorderLines {
    std::vector<std::vector<Point>> solid;
    std::vector<std::vector<Point>> dashed;
};
BorderLines allBorderLines(const Map& map, const CountryGrid& grid, const Countries& political);
// The lines as pieces, solid ones first, thinned to points at least `tolerance` world units
// apart in x or y, which a far view cannot tell apart.
std::vector<BorderPiece> borderPieces(const BorderLines& lines, double tolerance);

// The colour of the thin border lines: a violet that stands out on land of every terrain.
inline constexpr SDL_Color allBordersColor{190, 92, 160, 255};

// Thin lines along the borders of every country at every zoom, below the active country's
// golden border, drawn as one mesh into a window-sized texture that is kept while the view
// stays put; a pan by whole pixels on the software renderer moves it and draws only the strips,
// and only the tiles the lines reach are cleared and copied.
class AllBordersLayer final : public MapLayer {
public:
    // On world maps with a country grid while the borders are switched on.
    bool shown(const Client& client) const override;
    void draw(const Client& client, const LayerCanvas& canvas) override;
    void dropCache() override;

    // The border pieces for a view of this many pixels per world unit, thinned as far as it
    // cannot show; kept until the map generation changes.
    const std::vector<BorderPiece>& pieces(const Client& client, double pixelsPerUnit);
    // Meshes the pieces that reach into the map area, or the region, in the view's pixel frame.
    void buildMesh(const Client& client, bool whole, const SDL_Rect* region);
    const std::vector<SDL_Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    // Geometry submissions of the current frame.
    std::size_t drawCalls() const { return drawCalls_; }

private:
    // The mesh of the map area or the region drawn in one call.
    void drawLines(const Client& client, const LayerCanvas& canvas, const SDL_Rect* region);
    // Marks the tiles the quads of the last mesh reach.
    void markQuads(LayerTiles& tiles) const;

    static constexpr std::size_t levelCount = 5;
    std::optional<BorderLines> lines_;
    unsigned linesGeneration_ = 0;
    // Per level the pieces thinned to 0, 1, 4, 16 and 64 world units, once asked for.
    std::array<std::optional<std::vector<BorderPiece>>, levelCount> levels_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::size_t drawCalls_ = 0;
    Texture texture_;
    Texture spare_;  // the other half of the layer's shift
    SDL_Renderer* textureRenderer_ = nullptr;
    CacheKey key_;
    LayerTiles tiles_;  // where the texture holds something
};

}  // namespace zalvek
