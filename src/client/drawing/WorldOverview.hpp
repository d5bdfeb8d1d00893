#pragma once

#include "Camera.hpp"
#include "raster/FieldRuns.hpp"
#include "Hex.hpp"
#include "KeyTable.hpp"
#include "raster/LockedTexture.hpp"
#include "Map.hpp"
#include "drawing/RiverGeometry.hpp"
#include "drawing/TerrainDisplay.hpp"
#include "WorkerThreads.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

// Pixel rasters of the map that colour every pixel by the terrain under it: the minimap of the
// whole world and the overview of the map area. Pixels are 32-bit ARGB words.
namespace zalvek {

struct MiniRect {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
};

// Maps world coordinates onto the minimap rectangle and back. World x repeats every `period`;
// world y runs from -1 (the top of row 0) to height - 1.
struct WorldOverview {
    double period = 1;
    double height = 1;
    MiniRect area;

    double wrap(double x) const {
        const double w = std::fmod(x, period);
        return w < 0 ? w + period : w;
    }

    Point toMini(Point world) const {
        return {wrap(world.x) / period * area.w + area.x, (world.y + 1) / height * area.h + area.y};
    }

    Point toWorld(Point mini) const {
        return {(mini.x - area.x) / area.w * period, (mini.y - area.y) / area.h * height - 1};
    }

    bool contains(Point mini) const {
        return area.x <= mini.x && mini.x < area.x + area.w && area.y <= mini.y && mini.y < area.y + area.h;
    }

    // The minimap rectangles covered by the world rectangle lo..hi: one, or two when the
    // rectangle crosses the world's right edge and continues at the minimap's left edge.
    std::vector<MiniRect> viewport(Point lo, Point hi) const {
        const double top = std::clamp((lo.y + 1) / height, 0.0, 1.0);
        const double bottom = std::clamp((hi.y + 1) / height, 0.0, 1.0);
        if (top >= bottom || lo.x >= hi.x) {
            return {};
        }
        const double y = area.y + area.h * top;
        const double h = area.h * (bottom - top);
        if (hi.x - lo.x >= period) {
            return {{area.x, y, area.w, h}};
        }
        const double start = wrap(lo.x);
        const double end = start + (hi.x - lo.x);
        std::vector<MiniRect> result{{area.x + start / period * area.w, y, area.w * (std::min(end, period) - start) / period, h}};
        if (end > period) {
            result.push_back({area.x, y, (end - period) / period * area.w, h});
        }
        return result;
    }
};

inline constexpr std::uint32_t pixelValue(SDL_Color c) {
    return 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | std::uint32_t{c.b};
}

// Below this many pixels or river edges per thread, a raster is not worth splitting further.
inline constexpr std::size_t pixelsPerThread = 65536;
inline constexpr std::size_t riverEdgesPerThread = 16384;

inline constexpr std::uint32_t backgroundPixel = pixelValue({19, 31, 34, 255});

// The overview's pixel value of every 4-bit terrain code as shown on a world map, city fields
// as plain.
inline constexpr int terrainCodes = 16;

inline const std::array<std::uint32_t, terrainCodes>& displayedPixels() {
    static const std::array<std::uint32_t, terrainCodes> pixels = [] {
        std::array<std::uint32_t, terrainCodes> table{};
        for (int t = 0; t < terrainCodes; ++t) {
            table[t] = pixelValue(color(displayedTerrain(static_cast<Terrain>(t))));
        }
        return table;
    }();
    return pixels;
}
inline constexpr std::uint32_t bridgeMarkPixel = pixelValue({212, 198, 158, 255});

inline std::uint32_t riverPixel(unsigned widthClass) {
    if (widthClass >= 3) {
        return pixelValue({104, 180, 213, 255});
    }
    return widthClass == 2 ? pixelValue({93, 165, 198, 255}) : pixelValue({78, 145, 181, 255});
}

// Whether river edge `edge` lies too far above or below the world rectangle lo..hi to touch it.
inline bool riverRowsOutside(const RiverEdge& edge, Point lo, Point hi) {
    return lo.y > 1.5 * std::max(edge.a.r, edge.b.r) + 1 || hi.y < 1.5 * std::min(edge.a.r, edge.b.r) - 1;
}

// Calls visit(k, shift) for every copy k, shifted by shift = k periods, of boundary segment s
// that can touch the world rectangle lo..hi, in ascending k; only copy 0 on a map that does not
// wrap.
template <typename Visit>
void riverCopies(const Map& map, Point lo, Point hi, const RiverSegment& s, Visit&& visit) {
    const double period = map.period();
    const double mx = (s.a.x + s.b.x) / 2;
    int firstCopy = 0;
    int lastCopy = 0;
    if (map.wraps()) {
        firstCopy = ceilToInt((lo.x - mx - 1) / period);
        lastCopy = floorToInt((hi.x - mx + 1) / period);
    }
    for (int k = firstCopy; k <= lastCopy; ++k) {
        const double shift = k * period;
        if (lo.x <= mx + shift + 1 && hi.x >= mx + shift - 1) {
            visit(k, shift);
        }
    }
}

// Calls draw(projected a, projected b, edge) for every copy of the boundary segment of every
// river edge first .. last - 1 that can touch the world rectangle lo..hi.
template <typename Project, typename Draw>
void riverSegments(const Map& map, Point lo, Point hi, Project project, Draw draw, std::size_t first,
                   std::size_t last) {
    const std::vector<RiverEdge>& rivers = map.rivers();
    for (std::size_t i = first; i < last; ++i) {
        const RiverEdge& edge = rivers[i];
        if (riverRowsOutside(edge, lo, hi)) {
            continue;
        }
        const RiverSegment s = riverBoundary(map, edge);
        riverCopies(map, lo, hi, s, [&](int, double shift) {
            draw(project(Point{s.a.x + shift, s.a.y}), project(Point{s.b.x + shift, s.b.y}), edge);
        });
    }
}

// The same for every river edge, in order.
template <typename Project, typename Draw>
void riverSegments(const Map& map, Point lo, Point hi, Project project, Draw draw) {
    riverSegments(map, lo, hi, project, draw, 0, map.rivers().size());
}

// One river segment in the pixels of a raster: a line between two pixel centres and, for a
// bridge, the pixel of the mark.
struct RiverLine {
    int x0;
    int y0;
    int x1;
    int y1;
    std::uint32_t value;
    bool bridge;
    int bridgeX;
    int bridgeY;
};

// lround for the coordinates of a raster, which lie well inside int: halves away from zero,
// as roundHalfAway. The step from the truncated value is added without a branch, because the
// fractions of projected river points follow no pattern and a branch on them would be
// mispredicted half the time.
inline int roundedPixel(double v) {
    const auto whole = static_cast<std::int64_t>(v);
    const double fraction = v - static_cast<double>(whole);  // exact
    return static_cast<int>(whole) + static_cast<int>(fraction >= 0.5) - static_cast<int>(fraction <= -0.5);
}

// The line of a segment projected to window points a and b, in the pixels of a raster whose
// pixel (0, 0) lies at window point (rect.x, rect.y).
inline RiverLine riverLine(Point a, Point b, const RiverEdge& edge, const SDL_Rect& rect) {
    RiverLine line{roundedPixel(a.x - rect.x), roundedPixel(a.y - rect.y), roundedPixel(b.x - rect.x),
                   roundedPixel(b.y - rect.y), riverPixel(edge.widthClass), edge.bridge, 0, 0};
    if (edge.bridge) {
        line.bridgeX = roundedPixel((a.x + b.x) / 2 - rect.x);
        line.bridgeY = roundedPixel((a.y + b.y) / 2 - rect.y);
    }
    return line;
}

// Calls plot(x, y, value, false) for every pixel of the line's one-pixel Bresenham line, both
// ends included, then plot(x, y, bridgeMarkPixel, true) for its bridge mark.
template <typename Plot>
void drawRiverLine(const RiverLine& line, Plot&& plot) {
    int x = line.x0;
    int y = line.y0;
    const int dx = std::abs(line.x1 - x);
    const int dy = std::abs(line.y1 - y);
    const int stepX = x < line.x1 ? 1 : -1;
    const int stepY = y < line.y1 ? 1 : -1;
    int error = dx - dy;
    while (true) {
        plot(x, y, line.value, false);
        if (x == line.x1 && y == line.y1) {
            break;
        }
        const int doubled = 2 * error;
        if (doubled > -dy) {
            error -= dy;
            x += stepX;
        }
        if (doubled < dx) {
            error += dx;
            y += stepY;
        }
    }
    if (line.bridge) {
        plot(line.bridgeX, line.bridgeY, bridgeMarkPixel, true);
    }
}

// Draws the river segments as one-pixel Bresenham lines, coloured by width class, with a bridge
// mark at the middle of every bridged segment (a map's bridge between an edge's two fields is
// that edge's own flag); later segments cover earlier ones. Pixel (0, 0)
// of the buffer lies at window point (rect.x, rect.y); pixels outside the buffer are skipped.
// The segments are gathered in blocks of edges and drawn in bands of rows, `threads` of each at
// once; every pixel ends as with one thread.
template <typename Project>
void rasterRivers(const Map& map, Point lo, Point hi, Project project, SDL_Rect rect,
                  std::vector<std::uint32_t>& pixels, unsigned threads = workerCount()) {
    const std::size_t edges = map.rivers().size();
    const unsigned gatherParts = threadsFor(edges, riverEdgesPerThread, threads);
    std::vector<std::vector<RiverLine>> blocks(gatherParts);
    runParts(gatherParts, [&](unsigned part, unsigned parts) {
        const RowBlock block = rowBlock(edges, part, parts);
        std::vector<RiverLine>& lines = blocks[part];
        lines.reserve(block.last - block.first);
        riverSegments(
            map, lo, hi, project,
            [&](Point a, Point b, const RiverEdge& edge) { lines.push_back(riverLine(a, b, edge, rect)); },
            block.first, block.last);
    });

    std::size_t lineCount = 0;
    for (const std::vector<RiverLine>& lines : blocks) {
        lineCount += lines.size();
    }
    const unsigned bands = std::min(threadsFor(lineCount, riverEdgesPerThread, threads),
                                    static_cast<unsigned>(std::max(rect.h, 1)));
    runParts(bands, [&](unsigned part, unsigned parts) {
        const RowBlock rows = rowBlock(static_cast<std::size_t>(std::max(rect.h, 0)), part, parts);
        const int top = static_cast<int>(rows.first);
        const int bottom = static_cast<int>(rows.last);
        const auto plot = [&](int x, int y, std::uint32_t value, bool) {
            if (x >= 0 && x < rect.w && y >= top && y < bottom) {
                pixels[static_cast<std::size_t>(y) * rect.w + x] = value;
            }
        };
        for (const std::vector<RiverLine>& lines : blocks) {
            for (const RiverLine& line : lines) {
                if (std::max(line.y0, line.y1) < top || std::min(line.y0, line.y1) >= bottom) {
                    continue;
                }
                drawRiverLine(line, plot);
            }
        }
    });
}

// The land terrain of water fields of the display grid, computed once per field and raster.
class LandTerrainCache {
public:
    explicit LandTerrainCache(const Map& grid) : grid(grid) {}

    Terrain operator()(Hex field) {
        const auto key = static_cast<std::uint64_t>(std::int64_t{field.r} * grid.width() + grid.column(field));
        if (const Terrain* found = known.find(key)) {
            return *found;
        }
        const Terrain land = fieldLandTerrain(grid, field);
        known.tryEmplace(key, land);
        return land;
    }

private:
    const Map& grid;
    KeyTable<Terrain> known;
};

// The minimap of a world map: water where the detailed map has water, elsewhere the land terrain
// of the display-grid field, with the rivers on top. Rivers are drawn without wrapping, so
// copies beyond the right edge fall outside.
inline std::vector<std::uint32_t> minimapRaster(const Map& map, const Map& grid, const WorldOverview& g) {
    const SDL_Rect rect{static_cast<int>(g.area.x), static_cast<int>(g.area.y), static_cast<int>(g.area.w),
                        static_cast<int>(g.area.h)};
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(rect.w) * rect.h, backgroundPixel);
    LandTerrainCache land(grid);
    for (int y = 0; y < rect.h; ++y) {
        for (int x = 0; x < rect.w; ++x) {
            const Point w = g.toWorld({x + g.area.x + 0.5, y + g.area.y + 0.5});
            const std::optional<Hex> source = map.canonical(worldToHex(w));
            const std::optional<Hex> field = grid.canonical(worldToHex(grid.gridPoint(w)));
            if (source && field) {
                const bool water = map.at(*source).terrain == Terrain::Water;
                pixels[static_cast<std::size_t>(y) * rect.w + x] =
                    pixelValue(color(water ? Terrain::Water : land(*field)));
            }
        }
    }
    const auto project = [&g](Point p) {
        return Point{p.x / g.period * g.area.w + g.area.x, (p.y + 1) / g.height * g.area.h + g.area.y};
    };
    rasterRivers(map, {0, -1}, {map.width() * sqrt3, map.worldExtent().y - 1}, project, rect, pixels);
    return pixels;
}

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
        : source(source), runs(spans && source.camera.scale >= 2), shown(displayedPixels()) {
        sourceColumns = pixelColumnCentres(source.camera, source.area.x, source.area.w);
        gridColumns = pixelColumnCentres(source.gridCamera, source.area.x, source.area.w);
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
                if (const std::optional<FieldTerrain> src = fieldTerrain(s.map, sourceRow.at(painter->sourceColumns[x]))) {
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
    const OverviewSource& source;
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
    const std::size_t area = static_cast<std::size_t>(std::max(region.w, 0)) * static_cast<std::size_t>(std::max(region.h, 0));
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
