#pragma once

#include "Hex.hpp"

#include <cstddef>
#include <utility>
#include <vector>

namespace zalvek {

// The part of `polygon` inside the convex `mask` (Sutherland-Hodgman, one mask edge at a time)
// into `clipped`; `scratch` holds the passes in between. Both keep their storage from call to
// call, so a caller that cuts many polygons reuses them instead of allocating per polygon.
// Points on a mask edge count as inside. Polygon and mask are any sequences of points (a vector,
// an array).
template <typename Polygon, typename Mask>
void clipPolygonInto(const Polygon& polygon, const Mask& mask, std::vector<Point>& clipped,
                     std::vector<Point>& scratch) {
    clipped.assign(polygon.begin(), polygon.end());
    for (std::size_t e = 0; e < mask.size() && !clipped.empty(); ++e) {
        const Point a = mask[e];
        const Point b = mask[(e + 1) % mask.size()];
        const auto side = [&](Point p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
        scratch.clear();
        for (std::size_t i = 0; i < clipped.size(); ++i) {
            const Point p = clipped[i];
            const Point q = clipped[(i + 1) % clipped.size()];
            const double sp = side(p);
            const double sq = side(q);
            if (sp >= 0) {
                scratch.push_back(p);
            }
            if ((sp >= 0) != (sq >= 0)) {
                const double t = sp / (sp - sq);
                scratch.push_back({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t});
            }
        }
        std::swap(clipped, scratch);
    }
}

inline std::vector<Point> clipCityPolygon(const std::vector<Point>& polygon, const std::vector<Point>& mask) {
    std::vector<Point> clipped;
    std::vector<Point> scratch;
    clipPolygonInto(polygon, mask, clipped, scratch);
    return clipped;
}

}  // namespace zalvek
