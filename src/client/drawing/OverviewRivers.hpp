#pragma once

#include "Camera.hpp"
#include "drawing/OverviewRaster.hpp"
#include "drawing/RiverGeometry.hpp"
#include "drawing/RiverLines.hpp"
#include "drawing/RiverSegments.hpp"
#include "Map.hpp"
#include "raster/LockedTexture.hpp"
#include "WorkerThreads.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

// The river lines of the overview raster drawn from a table of the map's river boundaries, kept
// from frame to frame: the boundaries in world units sorted by row, so that every band of raster
// rows visits only the edges that can reach it, and all bands are drawn at once.
namespace zalvek {

class OverviewRivers {
public:
    // The table of the map's rivers as they are at map generation `generation`.
    OverviewRivers(const Map& map, unsigned generation)
        : edges_(map.rivers().data()), edgeCount_(map.rivers().size()), generation_(generation) {
        const std::vector<RiverEdge>& rivers = map.rivers();
        if (rivers.empty()) {
            return;
        }
        firstRow_ = std::numeric_limits<int>::max();
        int lastRow = std::numeric_limits<int>::min();
        for (const RiverEdge& edge : rivers) {
            firstRow_ = std::min(firstRow_, std::min(edge.a.r, edge.b.r));
            lastRow = std::max(lastRow, std::min(edge.a.r, edge.b.r));
        }
        // Counting sort by the upper row of each edge, keeping the edge order within a row.
        rowStarts_.assign(static_cast<std::size_t>(lastRow - firstRow_) + 2, 0);
        for (const RiverEdge& edge : rivers) {
            ++rowStarts_[rowOf(edge) + 1];
        }
        for (std::size_t r = 1; r < rowStarts_.size(); ++r) {
            rowStarts_[r] += rowStarts_[r - 1];
        }
        std::vector<std::uint32_t> next(rowStarts_.begin(), rowStarts_.end() - 1);
        boundaries_.resize(rivers.size());
        lowestMiddle_ = std::numeric_limits<double>::infinity();
        highestMiddle_ = -lowestMiddle_;
        for (std::size_t i = 0; i < rivers.size(); ++i) {
            const RiverSegment s = riverBoundary(map, rivers[i]);
            boundaries_[next[rowOf(rivers[i])]++] = {s, rivers[i], static_cast<std::uint32_t>(i)};
            const double mx = (s.a.x + s.b.x) / 2;
            lowestMiddle_ = std::min(lowestMiddle_, mx);
            highestMiddle_ = std::max(highestMiddle_, mx);
        }
    }

    // Whether the table describes the map's rivers at map generation `generation`.
    bool describes(const Map& map, unsigned generation) const {
        return edges_ == map.rivers().data() && edgeCount_ == map.rivers().size() && generation_ == generation;
    }

    // What rasterRivers(map, lo, hi, camera.toScreen, rect, pixels) draws, on `threads` threads:
    // every pixel shows the line that the edge order draws last there. Each band of rows keeps,
    // per pixel, the rank of the line drawn there in that order and lets only a later line
    // replace it, so the bands may visit their edges in row order.
    void draw(const Map& map, const Camera& camera, Point lo, Point hi, const SDL_Rect& rect,
              std::vector<std::uint32_t>& pixels, unsigned threads = workerCount()) {
        draw(map, camera, lo, hi, rect, nullptr, {pixels.data(), static_cast<std::size_t>(std::max(rect.w, 0))},
             threads);
    }

    // The same over a copy of `under` (rect.w x rect.h pixels, row after row; none to draw over
    // what the target holds), into the rows of `target`.
    void draw(const Map& map, const Camera& camera, Point lo, Point hi, const SDL_Rect& rect,
              const std::uint32_t* under, PixelRows target, unsigned threads = workerCount()) {
        if (rect.w <= 0 || rect.h <= 0) {
            return;
        }
        const auto w = static_cast<std::size_t>(rect.w);
        const auto h = static_cast<std::size_t>(rect.h);
        const auto copyUnder = [&](std::size_t first, std::size_t last) {
            for (std::size_t y = first; under != nullptr && y < last; ++y) {
                std::copy_n(under + y * w, w, target.pixels + y * target.stride);
            }
        };
        // Every copy number of every edge lies in firstCopy .. firstCopy + copies - 1.
        int firstCopy = 0;
        int copies = 1;
        if (map.wraps() && !boundaries_.empty()) {
            const double period = map.period();
            firstCopy = ceilToInt((lo.x - highestMiddle_ - 1) / period);
            copies = std::max(floorToInt((hi.x - lowestMiddle_ + 1) / period) - firstCopy + 1, 1);
        }
        ranks_.resize(w * h);
        const Range visible = boundariesNear(camera, rect, 0, rect.h);
        const unsigned lineThreads = threadsFor(visible.size, riverEdgesPerThread, threads);
        const unsigned copyThreads = under != nullptr ? threadsFor(w * h, pixelsPerThread, threads) : 1;
        const std::vector<int> bands =
            bandEdges(camera, rect, visible, std::min(std::max(lineThreads, copyThreads), static_cast<unsigned>(h)));
        runParts(static_cast<unsigned>(bands.size() - 1), [&](unsigned part, unsigned) {
            const int top = bands[part];
            const int bottom = bands[part + 1];
            const auto first = static_cast<std::size_t>(top);
            const auto last = static_cast<std::size_t>(bottom);
            copyUnder(first, last);
            std::fill(ranks_.begin() + static_cast<std::ptrdiff_t>(first * w),
                      ranks_.begin() + static_cast<std::ptrdiff_t>(last * w), std::uint64_t{0});
            const Range range = boundariesNear(camera, rect, top, bottom);
            for (std::size_t j = range.first; j < range.first + range.size; ++j) {
                const Boundary& boundary = boundaries_[j];
                const RiverEdge& edge = boundary.edge;
                if (riverRowsOutside(edge, lo, hi)) {
                    continue;
                }
                const RiverSegment& s = boundary.segment;
                riverCopies(map, lo, hi, s, [&](int k, double shift) {
                    const RiverLine line = riverLine(camera.toScreen(Point{s.a.x + shift, s.a.y}),
                                                     camera.toScreen(Point{s.b.x + shift, s.b.y}), edge, rect);
                    // The bridge mark lies between the line's ends, so it misses the band too.
                    if (line.bottom() < top || std::min(line.y0, line.y1) >= bottom) {
                        return;
                    }
                    // Two ranks per copy, the line's and then its bridge mark's; 0 where nothing is.
                    const std::uint64_t copy = static_cast<std::uint64_t>(k - firstCopy);
                    const std::uint64_t rank = (boundary.index * static_cast<std::uint64_t>(copies) + copy) * 2 + 1;
                    drawRiverLine(line, [&](int x, int y, std::uint32_t value, bool mark) {
                        if (x < 0 || x >= rect.w || y < top || y >= bottom) {
                            return;
                        }
                        const std::size_t at = static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x);
                        const std::uint64_t wanted = rank + (mark ? 1 : 0);
                        if (wanted > ranks_[at]) {
                            ranks_[at] = wanted;
                            target.pixels[static_cast<std::size_t>(y) * target.stride + x] = value;
                        }
                    });
                });
            }
        });
    }

private:
    // An edge's boundary segment with a copy of the edge, which the bands read in row order.
    struct Boundary {
        RiverSegment segment;
        RiverEdge edge;
        std::uint32_t index;
    };

    struct Range {
        std::size_t first;
        std::size_t size;
    };

    std::size_t rowOf(const RiverEdge& edge) const {
        return static_cast<std::size_t>(std::min(edge.a.r, edge.b.r) - firstRow_);
    }

    // The boundaries that can reach raster rows top .. bottom - 1: a boundary of an edge whose
    // upper row is r lies between world y 1.5 r - 1 and 1.5 r + 2.5, and a line drawn from it
    // covers only rows its rounded ends span and a wide one the row below; two pixels of margin on
    // either side absorb that and rounding.
    Range boundariesNear(const Camera& camera, const SDL_Rect& rect, int top, int bottom) const {
        if (rowStarts_.empty()) {
            return {0, 0};
        }
        const double rowScale = camera.scale * camera.verticalScale;
        const double upper = (rect.y + top - 2 - camera.y) / rowScale;
        const double lower = (rect.y + bottom + 2 - camera.y) / rowScale;
        const double rows = static_cast<double>(rowStarts_.size() - 1);
        const double first = std::clamp(std::floor((upper - 2.5) / 1.5) - 1 - firstRow_, 0.0, rows);
        const double last = std::clamp(std::ceil((lower + 1) / 1.5) + 1 - firstRow_ + 1, 0.0, rows);
        if (!(first < last)) {
            return {0, 0};
        }
        const std::uint32_t begin = rowStarts_[static_cast<std::size_t>(first)];
        const std::uint32_t end = rowStarts_[static_cast<std::size_t>(last)];
        return {begin, end - begin};
    }

    // The first raster row of each of `parts` bands and the end of the last: bands of about
    // equal numbers of the boundaries near them, which crowd in the latitudes of many rivers.
    std::vector<int> bandEdges(const Camera& camera, const SDL_Rect& rect, const Range& visible, unsigned parts) const {
        std::vector<int> edges(parts + 1, 0);
        edges[parts] = rect.h;
        const double rowScale = camera.scale * camera.verticalScale;
        for (unsigned k = 1; k < parts; ++k) {
            const std::size_t target = visible.first + visible.size * k / parts;
            const auto bucket = std::upper_bound(rowStarts_.begin(), rowStarts_.end(), target) - rowStarts_.begin() - 1;
            const double y = 1.5 * static_cast<double>(bucket + firstRow_) * rowScale + camera.y - rect.y;
            edges[k] = std::max(edges[k - 1], static_cast<int>(std::clamp(y, 0.0, static_cast<double>(rect.h))));
        }
        return edges;
    }

    const RiverEdge* edges_;
    std::size_t edgeCount_;
    unsigned generation_;
    int firstRow_ = 0;
    std::vector<std::uint32_t> rowStarts_;  // per upper row where its boundaries begin, and the end
    std::vector<Boundary> boundaries_;
    double lowestMiddle_ = 0;
    double highestMiddle_ = 0;
    std::vector<std::uint64_t> ranks_;  // per pixel the rank of the line drawn there
};

}  // namespace zalvek
