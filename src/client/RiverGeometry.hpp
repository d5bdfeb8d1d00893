#pragma once

#include "Hex.hpp"
#include "Map.hpp"

#include <cmath>
#include <cstdint>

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

// Exact key of a hexagon vertex in world space. Every vertex has integral 2x/sqrt3 and 2y, so the
// same corner computed from any of the hexagons meeting there rounds to the same key.
inline std::uint64_t riverVertexKey(Point world) {
    const auto column = static_cast<std::int64_t>(std::llround(2 * world.x / sqrt3));
    const auto row = static_cast<std::int64_t>(std::llround(2 * world.y));
    return (static_cast<std::uint64_t>(column) << 32) | static_cast<std::uint32_t>(row);
}

}  // namespace zalvek
