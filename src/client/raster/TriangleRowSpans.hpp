#pragma once

#include "raster/FloorStep.hpp"
#include "raster/RasterTriangle.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

// The columns of each row whose pixel centres lie inside a triangle, found from its edges
// without testing every pixel.
namespace zalvek {

// The columns first .. last - 1 of a row, within x0 .. x1 - 1, whose centres pass all three
// edges of a triangle.
struct RowSpan {
    int first;
    int last;  // one past; at most first when the row is empty
};

namespace triangleRaster {

// The divisor of an edge's margin (its value plus bias, at least 0 where a centre passes): the
// change per column, or 1 for a vertical edge, whose margin alone decides.
inline std::int64_t columnDivisor(int stepX) {
    return stepX != 0 ? std::abs(std::int64_t{stepX}) : 1;
}

// Narrows the span to the columns passing one edge, from its margin at column x0 divided by
// columnDivisor and rounded down: an edge rising to the right bounds the first column, one
// falling to the right the end, and a vertical edge passes a whole row or none.
inline void narrowToEdge(std::int64_t& first, std::int64_t& last, int x0, int stepX, std::int64_t quotient) {
    if (stepX > 0) {
        first = std::max(first, x0 - quotient);
    } else if (stepX < 0) {
        last = std::min(last, x0 + quotient + 1);
    } else if (quotient < 0) {
        last = first;
    }
}

// The span within x0 .. x1 - 1; an empty one stays empty.
inline RowSpan clampedSpan(std::int64_t first, std::int64_t last, int x0, int x1) {
    return {static_cast<int>(std::min<std::int64_t>(first, x1)), static_cast<int>(std::max<std::int64_t>(last, x0))};
}

inline std::int64_t edgeMargin(const RasterTriangle& t, int i, int x, int y) {
    return std::int64_t{t.edge[i]} + std::int64_t{t.stepX[i]} * x + std::int64_t{t.stepY[i]} * y + t.bias[i];
}

}  // namespace triangleRaster

// The span of row y, found from each edge's value at x0 without testing every pixel.
inline RowSpan triangleRowSpan(const RasterTriangle& t, int x0, int x1, int y) {
    using namespace triangleRaster;
    std::int64_t first = x0;
    std::int64_t last = x1;
    for (int i = 0; i < 3; ++i) {
        narrowToEdge(first, last, x0, t.stepX[i], floorDiv(edgeMargin(t, i, x0, y), columnDivisor(t.stepX[i])));
    }
    return clampedSpan(first, last, x0, x1);
}

// The spans of a triangle's rows one after another from row y (see triangleRowSpan), each
// edge's quotient stepped from row to row without dividing.
class TriangleRowSpans {
public:
    TriangleRowSpans(const RasterTriangle& t, int x0, int x1, int y)
        : x0(x0), x1(x1), stepX(t.stepX), quotients{edge(t, 0, x0, y), edge(t, 1, x0, y), edge(t, 2, x0, y)} {}

    // The span of the current row; then the next row is current.
    RowSpan next() {
        using namespace triangleRaster;
        std::int64_t first = x0;
        std::int64_t last = x1;
        for (int i = 0; i < 3; ++i) {
            narrowToEdge(first, last, x0, stepX[i], quotients[i].value());
            quotients[i].next();
        }
        return clampedSpan(first, last, x0, x1);
    }

private:
    static FloorStep edge(const RasterTriangle& t, int i, int x0, int y) {
        using namespace triangleRaster;
        return FloorStep(edgeMargin(t, i, x0, y), t.stepY[i], columnDivisor(t.stepX[i]));
    }

    int x0;
    int x1;
    std::array<int, 3> stepX;
    std::array<FloorStep, 3> quotients;
};

}  // namespace zalvek
