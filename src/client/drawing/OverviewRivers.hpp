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
// from frame to frame: the boundaries in world units sorted by row and within a row by x, so that
// every band of raster rows visits only the edges that can reach it, all bands are drawn at
// once, and the strips a pan uncovers visit only the edges that can reach them.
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
        // Counting sort by the upper row of each edge; within a row by the middle's x below.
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
        // The lines' ranks follow the edge order, not the table's, so any order within a row draws
        // the same pixels.
        for (std::size_t r = 0; r + 1 < rowStarts_.size(); ++r) {
            std::sort(boundaries_.begin() + rowStarts_[r], boundaries_.begin() + rowStarts_[r + 1],
                      [](const Boundary& a, const Boundary& b) { return middle(a) < middle(b); });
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
    // what the target holds), into the rows of `target`; with `copy`, each band also copies its
    // finished rows there.
    void draw(const Map& map, const Camera& camera, Point lo, Point hi, const SDL_Rect& rect,
              const std::uint32_t* under, PixelRows target, unsigned threads = workerCount(),
              const PixelRows* copy = nullptr) {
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
        const CopyRange range = copyRange(map, lo, hi);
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
            const Range near = boundariesNear(camera, rect, top, bottom);
            const SDL_Rect band{0, top, rect.w, bottom - top};
            for (std::size_t j = near.first; j < near.first + near.size; ++j) {
                const Boundary& boundary = boundaries_[j];
                riverCopies(map, lo, hi, boundary.segment, [&](int k, double shift) {
                    drawBoundary(camera, lo, hi, rect, range, boundary, k, shift, band, target);
                });
            }
            if (copy != nullptr) {
                for (std::size_t y = first; y < last; ++y) {
                    std::copy_n(target.pixels + y * target.stride, w, copy->pixels + y * copy->stride);
                }
            }
        });
    }

    // What draw() gives over `below` after a pan by whole pixels from the view `before`, made
    // from the picture draw() gave there: `pixels` holds that picture moved by the pan. A line
    // moves exactly with the pan where every rounding of its ends keeps its binade, so only the
    // pixels near powers of two and near the edges (see redrawnRegions) take `below` and the
    // lines that reach them again. False, with nothing drawn, when the views differ otherwise.
    bool drawPanned(const Map& map, const Camera& before, const Camera& camera, Point lo, Point hi,
                    const SDL_Rect& rect, const std::vector<std::uint32_t>& below, std::vector<std::uint32_t>& pixels,
                    PixelPan pan) {
        if (camera.scale != before.scale || camera.horizontalScale != before.horizontalScale ||
            camera.verticalScale != before.verticalScale || !exactlyApart(before.x, camera.x, pan.dx) ||
            !exactlyApart(before.y, camera.y, pan.dy)) {
            return false;
        }
        const std::vector<SDL_Rect> regions = redrawnRegions(camera, rect, pan);
        for (const SDL_Rect& r : regions) {
            copyRows(below, rect.w, {pixels.data(), static_cast<std::size_t>(rect.w)}, r);
        }
        drawRegions(map, camera, lo, hi, rect, pixels, regions);
        return true;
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

    struct RowRange {
        std::size_t first;
        std::size_t last;
    };

    // The copy numbers of all edges that can touch the world rectangle: first .. first + count - 1.
    struct CopyRange {
        int first = 0;
        int count = 1;
    };

    // Whether `to` is `from` plus `by` without rounding: the sum's rounding error, found as
    // Knuth's two-sum finds it, is zero.
    static bool exactlyApart(double from, double to, int by) {
        const double step = by;
        const double sum = from + step;
        const double stepPart = sum - from;
        const double error = (from - (sum - stepPart)) + (step - stepPart);
        return sum == to && error == 0;
    }

    // The regions of the raster (raster pixels) whose lines a pan may not have moved exactly:
    // the strips it uncovered; a frame along the edges, where lines kept out by the culling of
    // one view may show in the other; and bands around every coordinate where a rounding of a
    // line's ends changes binade, in window and in raster pixels: around 0 and the powers of
    // two, as wide as the pan and a line's reach. Between them an end and the sums of ends
    // keep the spacing of their doubles, so adding the pan's whole pixels is exact and so is
    // the rounding after it.
    static std::vector<SDL_Rect> redrawnRegions(const Camera& camera, const SDL_Rect& rect, PixelPan pan) {
        // A boundary is at most a unit long, its line ends lie half a pixel from the projection
        // and a wide line has a second pixel beside each.
        const int reach = static_cast<int>(std::ceil(camera.scale * std::max(camera.horizontalScale,
                                                                             camera.verticalScale))) + 3;
        const auto marked = [&](int size, int offset, int moved) {
            std::vector<char> redo(static_cast<std::size_t>(std::max(size, 0)), 0);
            // Raster coordinates from .. to - 1.
            const auto mark = [&](long long from, long long to) {
                for (long long i = std::max(from, 0LL); i < std::min(to, static_cast<long long>(size)); ++i) {
                    redo[static_cast<std::size_t>(i)] = 1;
                }
            };
            // An end at c before the pan and at c + moved after it changes binade when the two
            // lie on either side of a boundary b: then c + moved lies between b and b + moved.
            const auto around = [&](long long boundary) {
                mark(boundary + std::min(moved, 0) - reach, boundary + std::max(moved, 0) + reach + 1);
            };
            // The strip the pan uncovered and the edge frame.
            mark(0, std::max(moved, 0) + reach);
            mark(size + std::min(moved, 0) - reach, size);
            // Window coordinate c lies at raster coordinate c - offset.
            for (const long long shift : {0LL, static_cast<long long>(offset)}) {
                around(-shift);
                for (long long power = 1; power <= 2LL * (std::abs(offset) + size + reach + std::abs(moved));
                     power *= 2) {
                    around(power - shift);
                    around(-power - shift);
                }
            }
            return redo;
        };
        const std::vector<char> columns = marked(rect.w, rect.x, pan.dx);
        const std::vector<char> rows = marked(rect.h, rect.y, pan.dy);
        std::vector<SDL_Rect> regions;
        const auto runs = [&](const std::vector<char>& redo, auto&& add) {
            for (std::size_t i = 0; i < redo.size();) {
                if (redo[i] == 0) {
                    ++i;
                    continue;
                }
                const std::size_t first = i;
                while (i < redo.size() && redo[i] != 0) {
                    ++i;
                }
                add(static_cast<int>(first), static_cast<int>(i - first));
            }
        };
        // Whole rows, and the columns' parts between them, so that no two regions share a pixel.
        std::vector<SDL_Rect> rowRuns;
        runs(rows, [&](int first, int count) { rowRuns.push_back({0, first, rect.w, count}); });
        runs(columns, [&](int first, int count) {
            int top = 0;
            for (const SDL_Rect& r : rowRuns) {
                if (r.y > top) {
                    regions.push_back({first, top, count, r.y - top});
                }
                top = r.y + r.h;
            }
            if (rect.h > top) {
                regions.push_back({first, top, count, rect.h - top});
            }
        });
        regions.insert(regions.end(), rowRuns.begin(), rowRuns.end());
        return regions;
    }

    // Draws the lines of draw() over the regions of the raster (rectangles of raster pixels that
    // share no pixel) alone, into `pixels` (rect.w x rect.h, row after row), which must hold the
    // picture below there, on up to `threads` threads, each taking whole regions. Only the edges
    // near a region are visited.
    void drawRegions(const Map& map, const Camera& camera, Point lo, Point hi, const SDL_Rect& rect,
                     std::vector<std::uint32_t>& pixels, const std::vector<SDL_Rect>& regions,
                     unsigned threads = workerCount()) {
        if (rect.w <= 0 || rect.h <= 0 || rowStarts_.empty()) {
            return;
        }
        const auto w = static_cast<std::size_t>(rect.w);
        const CopyRange range = copyRange(map, lo, hi);
        const PixelRows target{pixels.data(), w};
        ranks_.resize(w * static_cast<std::size_t>(rect.h));
        std::size_t area = 0;
        for (const SDL_Rect& r : regions) {
            area += static_cast<std::size_t>(std::max(r.w, 0)) * static_cast<std::size_t>(std::max(r.h, 0));
        }
        runParts(threadsFor(area, pixelsPerThread, threads), [&](unsigned part, unsigned parts) {
            for (std::size_t i = part; i < regions.size(); i += parts) {
                drawRegion(map, camera, lo, hi, rect, range, target, regions[i]);
            }
        });
    }

    // One region of drawRegions: its ranks cleared, then the lines of the edges whose middles
    // lie near its columns, row by row of the table and copy by copy.
    void drawRegion(const Map& map, const Camera& camera, Point lo, Point hi, const SDL_Rect& rect,
                    const CopyRange& range, PixelRows target, const SDL_Rect& region) {
        if (region.w <= 0 || region.h <= 0) {
            return;
        }
        const auto w = static_cast<std::size_t>(rect.w);
        for (int y = region.y; y < region.y + region.h; ++y) {
            std::fill_n(ranks_.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * w + region.x),
                        region.w, std::uint64_t{0});
        }
        // A boundary's line lies within a unit of its middle, and its pixels within two of the
        // projected points (rounding, and a wide line's second pixel): middles farther from the
        // region's columns miss it.
        const double columnScale = camera.scale * camera.horizontalScale;
        const double left = (rect.x + region.x - 2 - camera.x) / columnScale - 1;
        const double right = (rect.x + region.x + region.w + 2 - camera.x) / columnScale + 1;
        const double period = map.period();
        const RowRange rows = rowsNear(camera, rect, region.y, region.y + region.h);
        for (std::size_t r = rows.first; r < rows.last; ++r) {
            const auto begin = boundaries_.begin() + rowStarts_[r];
            const auto end = boundaries_.begin() + rowStarts_[r + 1];
            for (int k = range.first; k < range.first + range.count; ++k) {
                const double shift = map.wraps() ? k * period : 0;
                auto j = std::lower_bound(begin, end, left - shift,
                                          [](const Boundary& b, double x) { return middle(b) < x; });
                for (; j != end && middle(*j) <= right - shift; ++j) {
                    // Copy k, when riverCopies gives the boundary that copy.
                    riverCopies(map, lo, hi, j->segment, [&](int copy, double copyShift) {
                        if (copy == k) {
                            drawBoundary(camera, lo, hi, rect, range, *j, k, copyShift, region, target);
                        }
                    });
                }
            }
        }
    }

    static double middle(const Boundary& b) { return (b.segment.a.x + b.segment.b.x) / 2; }

    std::size_t rowOf(const RiverEdge& edge) const {
        return static_cast<std::size_t>(std::min(edge.a.r, edge.b.r) - firstRow_);
    }

    CopyRange copyRange(const Map& map, Point lo, Point hi) const {
        CopyRange range;
        if (map.wraps() && !boundaries_.empty()) {
            const double period = map.period();
            range.first = ceilToInt((lo.x - highestMiddle_ - 1) / period);
            range.count = std::max(floorToInt((hi.x - lowestMiddle_ + 1) / period) - range.first + 1, 1);
        }
        return range;
    }

    // Draws copy k of a boundary into the pixels of `clip` (raster pixels), where only a line of
    // a higher rank than the one drawn there replaces it.
    void drawBoundary(const Camera& camera, Point lo, Point hi, const SDL_Rect& rect,
                      const CopyRange& range, const Boundary& boundary, int k, double shift, const SDL_Rect& clip,
                      PixelRows target) {
        if (riverRowsOutside(boundary.edge, lo, hi)) {
            return;
        }
        const RiverSegment& s = boundary.segment;
        const RiverLine line = riverLine(camera.toScreen(Point{s.a.x + shift, s.a.y}),
                                         camera.toScreen(Point{s.b.x + shift, s.b.y}), boundary.edge, rect);
        // The bridge mark lies between the line's ends, so it misses the clip too; a wide line
        // reaches a pixel further down or right.
        const int reach = line.wide ? 1 : 0;
        if (line.bottom() < clip.y || std::min(line.y0, line.y1) >= clip.y + clip.h ||
            std::max(line.x0, line.x1) + reach < clip.x || std::min(line.x0, line.x1) >= clip.x + clip.w) {
            return;
        }
        const auto w = static_cast<std::size_t>(rect.w);
        // Two ranks per copy, the line's and then its bridge mark's; 0 where nothing is.
        const auto copy = static_cast<std::uint64_t>(k - range.first);
        const std::uint64_t rank = (boundary.index * static_cast<std::uint64_t>(range.count) + copy) * 2 + 1;
        drawRiverLine(line, [&](int x, int y, std::uint32_t value, bool mark) {
            if (x < clip.x || x >= clip.x + clip.w || y < clip.y || y >= clip.y + clip.h) {
                return;
            }
            const std::size_t at = static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x);
            const std::uint64_t wanted = rank + (mark ? 1 : 0);
            if (wanted > ranks_[at]) {
                ranks_[at] = wanted;
                target.pixels[static_cast<std::size_t>(y) * target.stride + x] = value;
            }
        });
    }

    // The rows of the table whose boundaries can reach raster rows top .. bottom - 1: a boundary
    // of an edge whose upper row is r lies between world y 1.5 r - 1 and 1.5 r + 2.5, and a line
    // drawn from it covers only rows its rounded ends span and a wide one the row below; two
    // pixels of margin on either side absorb that and rounding.
    RowRange rowsNear(const Camera& camera, const SDL_Rect& rect, int top, int bottom) const {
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
        return {static_cast<std::size_t>(first), static_cast<std::size_t>(last)};
    }

    // The same as one range of the table.
    Range boundariesNear(const Camera& camera, const SDL_Rect& rect, int top, int bottom) const {
        const RowRange rows = rowsNear(camera, rect, top, bottom);
        if (rows.first >= rows.last) {
            return {0, 0};
        }
        const std::uint32_t begin = rowStarts_[rows.first];
        const std::uint32_t end = rowStarts_[rows.last];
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
