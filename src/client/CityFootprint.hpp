#pragma once

#include "Hex.hpp"

#include <cstddef>
#include <utility>
#include <vector>

namespace zalvek {

// The part of `polygon` inside the convex `mask` (Sutherland-Hodgman, one mask edge at a time).
// Points on a mask edge count as inside.
inline std::vector<Point> clipCityPolygon(std::vector<Point> polygon, const std::vector<Point>& mask) {
    std::vector<Point> next;
    for (std::size_t e = 0; e < mask.size() && !polygon.empty(); ++e) {
        const Point a = mask[e];
        const Point b = mask[(e + 1) % mask.size()];
        const auto side = [&](Point p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
        next.clear();
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const Point p = polygon[i];
            const Point q = polygon[(i + 1) % polygon.size()];
            const double sp = side(p);
            const double sq = side(q);
            if (sp >= 0) {
                next.push_back(p);
            }
            if ((sp >= 0) != (sq >= 0)) {
                const double t = sp / (sp - sq);
                next.push_back({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t});
            }
        }
        std::swap(polygon, next);
    }
    return polygon;
}

}  // namespace zalvek
