#pragma once

#include "Map.hpp"
#include "RiverGeometry.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

// The river edges of a map bucketed by square world cells around the middle of their boundary
// segment, so that the edges near part of the world are found without visiting every river.
namespace zalvek {

class RiverIndex {
public:
    RiverIndex() = default;

    explicit RiverIndex(const Map& map) : wraps_(map.wraps()), period_(map.period()) {
        const std::vector<RiverEdge>& rivers = map.rivers();
        if (rivers.empty()) {
            return;
        }
        std::vector<Point> middles(rivers.size());
        Point low = middleOf(map, rivers.front());
        Point high = low;
        for (std::size_t i = 0; i < rivers.size(); ++i) {
            middles[i] = middleOf(map, rivers[i]);
            low = {std::min(low.x, middles[i].x), std::min(low.y, middles[i].y)};
            high = {std::max(high.x, middles[i].x), std::max(high.y, middles[i].y)};
        }
        originX_ = wraps_ ? 0 : low.x;
        originY_ = low.y;
        columns_ = wraps_ ? std::max(1, static_cast<int>(std::ceil(period_ / cell)))
                          : static_cast<int>((high.x - low.x) / cell) + 1;
        rows_ = static_cast<int>((high.y - low.y) / cell) + 1;
        // Counting sort into one flat table: each cell's edges in ascending order.
        std::vector<std::size_t> cellOf(rivers.size());
        starts_.assign(static_cast<std::size_t>(columns_) * rows_ + 1, 0);
        for (std::size_t i = 0; i < rivers.size(); ++i) {
            cellOf[i] = cellIndex(column(middles[i].x), row(middles[i].y));
            ++starts_[cellOf[i] + 1];
        }
        for (std::size_t c = 1; c < starts_.size(); ++c) {
            starts_[c] += starts_[c - 1];
        }
        edges_.resize(rivers.size());
        std::vector<std::uint32_t> next(starts_.begin(), starts_.end() - 1);
        for (std::size_t i = 0; i < rivers.size(); ++i) {
            edges_[next[cellOf[i]]++] = static_cast<std::uint32_t>(i);
        }
    }

    // Calls visit(edge index) once for every edge, in ascending order, whose boundary segment
    // in some world copy can reach the world rectangle lo..hi by the tests of riverSegments:
    // its middle at most one unit beside the rectangle and its fields' rows at most one unit
    // above or below it. Some edges farther away may come too.
    template <typename Visit>
    void near(Point lo, Point hi, Visit&& visit) const {
        if (edges_.empty() || lo.x > hi.x || lo.y > hi.y) {
            return;
        }
        // Fields' centres lie 0.75 units above and below the middle of their shared edge.
        const int firstRow = row(lo.y - reachY);
        const int lastRow = row(hi.y + reachY);
        std::vector<std::pair<int, int>> spans;
        const double left = lo.x - reachX;
        const double right = hi.x + reachX;
        if (!wraps_) {
            spans.push_back({column(left), column(right)});
        } else if (right - left >= period_ - cell) {
            spans.push_back({0, columns_ - 1});
        } else {
            const int first = column(left);
            const int last = column(right);
            if (first <= last) {
                spans.push_back({first, last});
            } else {
                spans.push_back({first, columns_ - 1});
                spans.push_back({0, last});
            }
        }
        std::vector<std::uint32_t> found;
        for (int r = firstRow; r <= lastRow; ++r) {
            for (const auto& [first, last] : spans) {
                const auto begin = edges_.begin() + starts_[cellIndex(first, r)];
                const auto end = edges_.begin() + starts_[cellIndex(last, r) + 1];
                found.insert(found.end(), begin, end);
            }
        }
        std::sort(found.begin(), found.end());
        for (const std::uint32_t i : found) {
            visit(static_cast<std::size_t>(i));
        }
    }

private:
    static constexpr double cell = 16;
    // Beyond the tests' one unit, room for the rounding of a copy's shift and the rows' offset.
    static constexpr double reachX = 1.5;
    static constexpr double reachY = 2;

    static Point middleOf(const Map& map, const RiverEdge& edge) {
        const RiverSegment s = riverBoundary(map, edge);
        return {(s.a.x + s.b.x) / 2, (s.a.y + s.b.y) / 2};
    }

    int column(double x) const {
        if (wraps_) {
            const double wrapped = x - std::floor(x / period_) * period_;
            return std::clamp(static_cast<int>(wrapped / cell), 0, columns_ - 1);
        }
        return std::clamp(static_cast<int>(std::floor((x - originX_) / cell)), 0, columns_ - 1);
    }

    int row(double y) const { return std::clamp(static_cast<int>(std::floor((y - originY_) / cell)), 0, rows_ - 1); }

    std::size_t cellIndex(int c, int r) const {
        return static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(c);
    }

    bool wraps_ = false;
    double period_ = 0;
    double originX_ = 0;
    double originY_ = 0;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<std::uint32_t> starts_;  // per cell where its edges begin, and one past the end
    std::vector<std::uint32_t> edges_;
};

}  // namespace zalvek
