#pragma once

#include "Hex.hpp"
#include "Map.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

// River geometry shared by the river layers: where on the hex grid a river edge lies, how a
// chain of river points is smoothed and sampled, and how wide a river is drawn.
namespace zalvek {

// The two ends of the hexagon edge along which a river runs, in the map's world space.
struct RiverSegment {
    Point a;
    Point b;
};

// The hexagon edge shared by the river's two fields. On a wrapping map the second field is taken
// in the copy nearest the first, so a river across the seam stays one short segment.
inline RiverSegment riverBoundary(const Map& map, const RiverEdge& edge) {
    const Point a = hexToWorld(edge.a);
    Point b = hexToWorld(edge.b);
    // Only an edge across the seam has its fields a period apart; the test spares every other
    // edge the division.
    if (map.wraps() && std::abs(a.x - b.x) > 0.25 * map.period()) {
        b.x += std::round((a.x - b.x) / map.period()) * map.period();
    }
    const Point m{(a.x + b.x) / 2, (a.y + b.y) / 2};
    const Point t{(a.y - b.y) / sqrt3 * 0.5, (b.x - a.x) / sqrt3 * 0.5};
    return {{m.x - t.x, m.y - t.y}, {m.x + t.x, m.y + t.y}};
}

// Exact key of a hexagon vertex in world space. Every vertex has integral 2x/sqrt3 and 2y, so the
// same corner computed from any of the hexagons meeting there rounds to the same key.
inline std::uint64_t riverVertexKey(Point world) {
    const auto column = static_cast<std::int64_t>(std::llround(2 * world.x / sqrt3));
    const auto row = static_cast<std::int64_t>(std::llround(2 * world.y));
    return (static_cast<std::uint64_t>(column) << 32) | static_cast<std::uint32_t>(row);
}

// Moves every free point towards the mean of its neighbours, `passes` times, into `result`;
// each pass reads only the previous pass's points, and `next` holds the pass being written.
// Anchored points and the ends of an open path stay put, so junctions and river mouths keep
// their place.
inline void smoothRiverPath(const std::vector<Point>& points, const std::vector<bool>& anchors, bool closed,
                            int passes, std::vector<Point>& result, std::vector<Point>& next) {
    result = points;
    const std::size_t n = result.size();
    if (n <= 2) {
        return;
    }
    // Fixed points hold the same value in both buffers throughout, and every pass writes all
    // the free ones, so the buffers are copied once and then only swapped.
    next = result;
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t i = 0; i < n; ++i) {
            if ((!closed && (i == 0 || i == n - 1)) || (i < anchors.size() && anchors[i])) {
                continue;
            }
            // The neighbours around the ring, without a division per point.
            const Point& before = result[i == 0 ? n - 1 : i - 1];
            const Point& after = result[i + 1 == n ? 0 : i + 1];
            next[i] = {(2 * result[i].x + before.x + after.x) / 4, (2 * result[i].y + before.y + after.y) / 4};
        }
        result.swap(next);
    }
}

inline std::vector<Point> smoothRiverPath(const std::vector<Point>& points, const std::vector<bool>& anchors,
                                          bool closed, int passes) {
    std::vector<Point> result;
    std::vector<Point> next;
    smoothRiverPath(points, anchors, closed, passes, result, next);
    return result;
}

// The uniform Catmull-Rom curve through the points, at parameter t of 0..1 between points
// `segment` and `segment` + 1. Indexes wrap on a closed path and are clamped on an open one.
inline Point riverSplinePoint(const std::vector<Point>& points, std::size_t segment, double t, bool closed) {
    if (points.empty()) {
        return {};
    }
    const auto n = static_cast<std::ptrdiff_t>(points.size());
    const auto at = [&](std::ptrdiff_t i) -> const Point& {
        if (closed) {
            const std::ptrdiff_t wrapped = i % n;
            return points[static_cast<std::size_t>(wrapped < 0 ? wrapped + n : wrapped)];
        }
        return points[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(i, 0, n - 1))];
    };
    const auto s = static_cast<std::ptrdiff_t>(segment);
    const Point& p0 = at(s - 1);
    const Point& p1 = at(s);
    const Point& p2 = at(s + 1);
    const Point& p3 = at(s + 2);
    const double t2 = t * t;
    const double t3 = t2 * t;
    const auto blend = [&](double a, double b, double c, double d) {
        return 0.5 * (2 * b + (c - a) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (3 * b - a - 3 * c + d) * t3);
    };
    return {blend(p0.x, p1.x, p2.x, p3.x), blend(p0.y, p1.y, p2.y, p3.y)};
}

// The ribbon width in pixels of a river of this width class at this physical view scale; never
// thinner than the class's least width (3, 2 and 1.2 pixels), so that large rivers keep their
// width at far zooms and small ones stay visible.
inline double riverWidthPixels(unsigned widthClass, double scale) {
    const double factor = widthClass >= 3 ? 0.28 : widthClass == 2 ? 0.16 : 0.10;
    const double least = widthClass >= 3 ? 3.0 : widthClass == 2 ? 2.0 : 1.2;
    return std::max(scale * factor, least);
}

}  // namespace zalvek
