#pragma once

#include "drawing/RiverGeometry.hpp"
#include "Hex.hpp"
#include "Map.hpp"
#include "raster/FieldRuns.hpp"

#include <algorithm>
#include <cstddef>
#include <vector>

// The river boundary segments of a map that can touch a world rectangle, every wrapped copy of
// each, projected by the caller.
namespace zalvek {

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

}  // namespace zalvek
