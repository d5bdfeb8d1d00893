#pragma once

#include "Hex.hpp"
#include "Map.hpp"

#include <cmath>

// River geometry shared by the river layers: where on the hex grid a river edge lies.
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
    if (map.wraps()) {
        b.x += std::round((a.x - b.x) / map.period()) * map.period();
    }
    const Point m{(a.x + b.x) / 2, (a.y + b.y) / 2};
    const Point t{(a.y - b.y) / sqrt3 * 0.5, (b.x - a.x) / sqrt3 * 0.5};
    return {{m.x - t.x, m.y - t.y}, {m.x + t.x, m.y + t.y}};
}

}  // namespace zalvek
