#pragma once

#include "drawing/PixelColors.hpp"
#include "drawing/RiverSegments.hpp"
#include "Map.hpp"
#include "WorkerThreads.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

// River segments as one-pixel lines in the pixel buffer of a raster.
namespace zalvek {

// Below this many river edges per thread, a raster's rivers are not worth splitting further.
inline constexpr std::size_t riverEdgesPerThread = 16384;

// Rivers of this width class and wider are drawn two pixels wide, so that a large river keeps
// its width at the far zooms, where the rest are one-pixel lines.
inline constexpr unsigned wideRiverClass = 3;

// One river segment in the pixels of a raster: a line between two pixel centres, whether it is
// two pixels wide and, for a bridge, the pixel of the mark.
struct RiverLine {
    int x0;
    int y0;
    int x1;
    int y1;
    std::uint32_t value;
    bool bridge;
    int bridgeX;
    int bridgeY;
    bool wide = false;

    // The last row the line's pixels reach.
    int bottom() const { return std::max(y0, y1) + (wide ? 1 : 0); }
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
                   roundedPixel(b.y - rect.y), riverPixel(edge.widthClass), edge.bridge, 0, 0,
                   edge.widthClass >= wideRiverClass};
    if (edge.bridge) {
        line.bridgeX = roundedPixel((a.x + b.x) / 2 - rect.x);
        line.bridgeY = roundedPixel((a.y + b.y) / 2 - rect.y);
    }
    return line;
}

// Calls plot(x, y, value, false) for every pixel of the line's one-pixel Bresenham line, both
// ends included, and for a wide line also for the pixel below (a flat line) or to the right (a
// steep one) of each, then plot(x, y, bridgeMarkPixel, true) for its bridge mark.
template <typename Plot>
void drawRiverLine(const RiverLine& line, Plot&& plot) {
    int x = line.x0;
    int y = line.y0;
    const int dx = std::abs(line.x1 - x);
    const int dy = std::abs(line.y1 - y);
    const int stepX = x < line.x1 ? 1 : -1;
    const int stepY = y < line.y1 ? 1 : -1;
    int error = dx - dy;
    const int besideX = line.wide && dy > dx ? 1 : 0;
    const int besideY = line.wide && dy <= dx ? 1 : 0;
    while (true) {
        plot(x, y, line.value, false);
        if (line.wide) {
            plot(x + besideX, y + besideY, line.value, false);
        }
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
                if (line.bottom() < top || std::min(line.y0, line.y1) >= bottom) {
                    continue;
                }
                drawRiverLine(line, plot);
            }
        }
    });
}

}  // namespace zalvek
