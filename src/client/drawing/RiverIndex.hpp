#pragma once

#include "drawing/PointIndex.hpp"
#include "drawing/RiverGeometry.hpp"
#include "Map.hpp"

#include <cstddef>
#include <vector>

// The river edges of a map by the middle of their boundary segment, so that the edges near part
// of the world are found without visiting every river.
namespace zalvek {

class RiverIndex {
public:
    RiverIndex() = default;

    explicit RiverIndex(const Map& map) : middles_(middlesOf(map), map.wraps(), map.period()) {}

    // Calls visit(edge index) once for every edge, in ascending order, whose boundary segment
    // in some world copy can reach the world rectangle lo..hi by the tests of riverSegments:
    // its middle at most one unit beside the rectangle and its fields' rows at most one unit
    // above or below it. Some edges farther away may come too.
    template <typename Visit>
    void near(Point lo, Point hi, Visit&& visit) const {
        middles_.near({lo.x - reachX, lo.y - reachY}, {hi.x + reachX, hi.y + reachY}, visit);
    }

private:
    // Beyond the tests' one unit: room for the rounding of a copy's shift, and for the fields'
    // centres 0.75 units above and below the middle of their shared edge.
    static constexpr double reachX = 1.5;
    static constexpr double reachY = 2;

    static std::vector<Point> middlesOf(const Map& map) {
        std::vector<Point> middles;
        middles.reserve(map.rivers().size());
        for (const RiverEdge& edge : map.rivers()) {
            const RiverSegment s = riverBoundary(map, edge);
            middles.push_back({(s.a.x + s.b.x) / 2, (s.a.y + s.b.y) / 2});
        }
        return middles;
    }

    PointIndex middles_;
};

}  // namespace zalvek
