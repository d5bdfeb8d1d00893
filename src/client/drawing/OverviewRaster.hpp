#pragma once

#include "Camera.hpp"
#include "drawing/LandTerrainCache.hpp"
#include "drawing/PixelColors.hpp"
#include "Hex.hpp"
#include "Map.hpp"
#include "raster/FieldRuns.hpp"
#include "raster/LockedTexture.hpp"
#include "WorkerThreads.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

// The overview raster of the map area: every pixel coloured by the terrain under it, without
// rivers, painted on several threads, shifted by whole-pixel pans, and filled into the holes
// other drawing leaves.
namespace zalvek {

// Below this many pixels per thread, a raster is not worth splitting further.
inline constexpr std::size_t pixelsPerThread = 65536;

// What the overview raster shows: the detailed map through the view camera and, on a world map,
// the display grid through the game camera, over the map area `area` of the window.
struct OverviewSource {
    const Map& map;
    const Map& grid;
    Camera camera;
    Camera gridCamera;
    SDL_Rect area;
};

// An earlier raster of the same size whose view differs from the new one by a whole-pixel pan:
// new pixel (x, y) equals old pixel (x - dx, y - dy).
struct OverviewShift {
    const std::vector<std::uint32_t>* pixels = nullptr;
    int dx = 0;
    int dy = 0;
};

// The shift that turns the raster drawn for `before` into one for `after`, when there is one.
inline std::optional<OverviewShift> overviewShift(const std::vector<std::uint32_t>& pixels, const Camera& before,
                                                  const Camera& after, int w, int h) {
    const std::optional<PixelPan> pan = pixelPan(before, after, w, h);
    if (pixels.size() != static_cast<std::size_t>(w) * h || !pan) {
        return std::nullopt;
    }
    return OverviewShift{&pixels, pan->dx, pan->dy};
}

// Paints pixels of the overview raster without rivers, row by row. From zoom 2 on the row's
// fields come in runs (see FieldRuns), so one terrain read colours a whole run (`spans` off
// looks every pixel up on its own, the reference the runs must equal).
class OverviewPainter {
public:
    OverviewPainter(const OverviewSource& source, bool spans)
        : source{source.map, source.grid, onPixelGrid(source.camera), onPixelGrid(source.gridCamera), source.area},
          runs(spans && source.camera.scale >= 2), shown(displayedPixels()) {
        sourceColumns = pixelColumnCentres(this->source.camera, source.area.x, source.area.w);
        gridColumns = pixelColumnCentres(this->source.gridCamera, source.area.x, source.area.w);
    }

    // One row of the raster. On a world map the detailed map's runs are painted first, its land
    // as the terrain code waiting for the grid, and then the grid's runs colour the waiting
    // pixels: two passes over short runs in order instead of one that interleaves both maps.
    class Row {
    public:
        Row(const OverviewPainter& painter, int y)
            : painter(&painter), rowY(y + painter.source.area.y + 0.5), sourceRow(worldRow(painter.source.camera)),
              gridRow(worldRow(painter.source.gridCamera)),
              sourceRuns(painter.source.camera, painter.source.area.x, worldRow(painter.source.camera)),
              gridRuns(painter.source.gridCamera, painter.source.area.x, worldRow(painter.source.gridCamera)) {}

        // Whether this row equals row `above`, painted over its whole width: both rows meet the
        // same fields of both maps at the same pixels, and no pixel of `above` was looked up on
        // its own (such a lookup depends on the row).
        bool repeats(const Row& above) const {
            return painter->runs && !above.lookedUp && sourceRuns.sameEdges(above.sourceRuns) &&
                   (!painter->source.map.isWorld() || gridRuns.sameEdges(above.gridRuns));
        }

        // Fills pixels from .. to - 1 of the row.
        void paint(std::uint32_t* row, int from, int to, LandTerrainCache& land) {
            if (!painter->runs) {
                paintPixels(row, from, to, land);
                return;
            }
            const OverviewSource& s = painter->source;
            const std::array<std::uint32_t, terrainCodes>& shown = painter->shown;
            const bool world = s.map.isWorld();
            lookedUp |= sourceRuns.forEach(from, to, painter->sourceColumns.data(), [&](int start, int end, Hex f) {
                std::uint32_t value = backgroundPixel;
                if (const std::optional<FieldTerrain> src = fieldTerrain(s.map, f)) {
                    const Terrain terrain = src->terrain;
                    value = world && terrain != Terrain::Water ? static_cast<std::uint32_t>(terrain)
                                                               : shown[static_cast<int>(terrain)];
                }
                std::fill(row + start, row + end, value);
            });
            if (!world) {
                return;
            }
            lookedUp |= gridRuns.forEach(from, to, painter->gridColumns.data(), [&](int start, int end, Hex g) {
                const std::optional<FieldTerrain> field = fieldTerrain(s.grid, g);
                if (!field) {
                    // No grid field: the land keeps the detailed map's terrain.
                    for (int x = start; x < end; ++x) {
                        row[x] = waiting(row[x]) ? shown[row[x]] : row[x];
                    }
                    return;
                }
                Terrain terrain = field->terrain;
                if (terrain == Terrain::Water) {
                    if (std::none_of(row + start, row + end, waiting)) {
                        return;
                    }
                    terrain = land(field->field);
                }
                const std::uint32_t value = shown[static_cast<int>(terrain)];
                for (int x = start; x < end; ++x) {
                    row[x] = waiting(row[x]) ? value : row[x];
                }
            });
        }

    private:
        // A pixel of the detailed map's land that the grid has not coloured yet holds the land's
        // terrain code, which no finished pixel has: those are all opaque.
        static bool waiting(std::uint32_t pixel) { return pixel < terrainCodes; }

        double worldRow(const Camera& cam) const { return (rowY - cam.y) / (cam.scale * cam.verticalScale); }

        // Every pixel looked up on its own.
        void paintPixels(std::uint32_t* row, int from, int to, LandTerrainCache& land) const {
            const OverviewSource& s = painter->source;
            const bool world = s.map.isWorld();
            for (int x = from; x < to; ++x) {
                std::uint32_t value = backgroundPixel;
                if (const std::optional<FieldTerrain> src =
                        fieldTerrain(s.map, sourceRow.at(painter->sourceColumns[x]))) {
                    Terrain terrain = src->terrain;
                    if (world && terrain != Terrain::Water) {
                        if (const std::optional<FieldTerrain> field =
                                fieldTerrain(s.grid, gridRow.at(painter->gridColumns[x]))) {
                            terrain = field->terrain;
                            if (terrain == Terrain::Water) {
                                terrain = land(field->field);
                            }
                        }
                    }
                    value = painter->shown[static_cast<int>(terrain)];
                }
                row[x] = value;
            }
        }

        const OverviewPainter* painter;  // a pointer, so that a row can be kept by assignment
        double rowY;
        HexRow sourceRow;
        HexRow gridRow;
        FieldRuns sourceRuns;
        FieldRuns gridRuns;
        bool lookedUp = false;
    };

private:
    // The source with both cameras on the pixel grid (see onPixelGrid), so that a shifted raster
    // equals a new one.
    const OverviewSource source;
    bool runs;
    const std::array<std::uint32_t, terrainCodes>& shown;
    // Every pixel column's world x in both cameras, the same for every row.
    std::vector<double> sourceColumns;
    std::vector<double> gridColumns;
};

// Rows of the overview are painted in blocks of this many, so that a row can repeat the one
// above it (see OverviewPainter::Row::repeats) within its block.
inline constexpr int overviewBlockRows = 16;

// The overview raster without rivers (see OverviewPainter), into `pixels`, which it resizes to
// the area and overwrites entirely; a shift's pixels must be another buffer. With a shift, only
// the pixels the old raster does not cover are computed. With `copy`, every finished row is
// also copied there, by the thread that made it. Rows are independent, so `threads` threads
// take every threads-th block of rows each; the raster is the same for any number.
inline void paintOverview(const OverviewSource& source, const std::optional<OverviewShift>& shift,
                          std::vector<std::uint32_t>& pixels, const PixelRows* copy = nullptr, bool spans = true,
                          unsigned threads = workerCount()) {
    const int w = source.area.w;
    const int h = source.area.h;
    pixels.resize(static_cast<std::size_t>(std::max(w, 0)) * static_cast<std::size_t>(std::max(h, 0)));
    const OverviewPainter painter(source, spans);
    // Moving a pixel costs far less than computing one, so a copy counts a quarter.
    std::size_t work = static_cast<std::size_t>(w) * h;
    if (shift) {
        work = static_cast<std::size_t>(std::abs(shift->dx)) * h + static_cast<std::size_t>(std::abs(shift->dy)) * w +
               (copy != nullptr ? pixels.size() / 4 : 0);
    }
    const unsigned parts = threadsFor(work, pixelsPerThread, threads);
    runParts(parts, [&](unsigned part, unsigned) {
        LandTerrainCache land(source.grid);
        for (int block = static_cast<int>(part) * overviewBlockRows; block < h;
             block += static_cast<int>(parts) * overviewBlockRows) {
            // The last row of the block painted over its whole width, when the row above is
            // that row or repeats it.
            OverviewPainter::Row whole(painter, block);
            bool above = false;
            for (int y = block; y < std::min(h, block + overviewBlockRows); ++y) {
                std::uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * w;
                OverviewPainter::Row painted(painter, y);
                if (!shift || y - shift->dy < 0 || y - shift->dy >= h) {
                    if (above && painted.repeats(whole)) {
                        std::copy_n(row - w, w, row);
                    } else {
                        painted.paint(row, 0, w, land);
                        whole = painted;
                        above = true;
                    }
                } else {
                    above = false;
                    const int reusedStart = std::max(0, shift->dx);
                    const int reusedEnd = std::min(w, w + shift->dx);
                    std::copy_n(shift->pixels->data() + static_cast<std::size_t>(y - shift->dy) * w +
                                    (reusedStart - shift->dx),
                                reusedEnd - reusedStart, row + reusedStart);
                    painted.paint(row, 0, reusedStart, land);
                    painted.paint(row, reusedEnd, w, land);
                }
                if (copy != nullptr) {
                    std::copy_n(row, w, copy->pixels + static_cast<std::size_t>(y) * copy->stride);
                }
            }
        }
    });
}

// The same as a new buffer.
inline std::vector<std::uint32_t> overviewRaster(const OverviewSource& source,
                                                 const std::optional<OverviewShift>& shift = std::nullopt,
                                                 bool spans = true, unsigned threads = workerCount()) {
    std::vector<std::uint32_t> pixels;
    paintOverview(source, shift, pixels, nullptr, spans, threads);
    return pixels;
}

// The value no overview pixel has: pixels that still hold it are the holes fillOverviewHoles fills.
inline constexpr std::uint32_t overviewHole = 0;

// Paints the overview raster without rivers into the pixels of `region` (in raster pixels) that
// still hold overviewHole, leaving the others, on `threads` threads; the raster of the area of
// `source`, `pixels` holds its w x h values. Every painted pixel is the one overviewRaster gives.
inline void fillOverviewHoles(const OverviewSource& source, std::vector<std::uint32_t>& pixels, const SDL_Rect& region,
                              unsigned threads = workerCount()) {
    const int w = source.area.w;
    const OverviewPainter painter(source, true);
    const std::size_t area =
        static_cast<std::size_t>(std::max(region.w, 0)) * static_cast<std::size_t>(std::max(region.h, 0));
    runParts(threadsFor(area, pixelsPerThread, threads), [&](unsigned part, unsigned parts) {
        LandTerrainCache land(source.grid);
        for (int y = region.y + static_cast<int>(part); y < region.y + region.h; y += static_cast<int>(parts)) {
            std::uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * w;
            OverviewPainter::Row painted(painter, y);
            int x = region.x;
            const int right = region.x + region.w;
            while (x < right) {
                while (x < right && row[x] != overviewHole) {
                    ++x;
                }
                int end = x;
                while (end < right && row[end] == overviewHole) {
                    ++end;
                }
                painted.paint(row, x, end, land);
                x = end;
            }
        }
    });
}

}  // namespace zalvek
