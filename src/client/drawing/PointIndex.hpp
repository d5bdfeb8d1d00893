#pragma once

#include "Hex.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Points of the world bucketed by square cells, so that the points near part of the world are
// found without visiting all of them. On a wrapping world a point stands for all its copies a
// period apart.
namespace zalvek {

class PointIndex {
public:
    PointIndex() = default;

    PointIndex(const std::vector<Point>& points, bool wraps, double period) : wraps_(wraps), period_(period) {
        if (points.empty()) {
            return;
        }
        Point low = points.front();
        Point high = low;
        for (const Point& p : points) {
            low = {std::min(low.x, p.x), std::min(low.y, p.y)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y)};
        }
        originX_ = wraps_ ? 0 : low.x;
        originY_ = low.y;
        columns_ = wraps_ ? std::max(1, static_cast<int>(std::ceil(period_ / cell)))
                          : static_cast<int>((high.x - low.x) / cell) + 1;
        rows_ = static_cast<int>((high.y - low.y) / cell) + 1;
        // Counting sort into one flat table: each cell's points in ascending order.
        std::vector<std::size_t> cellOf(points.size());
        starts_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_) + 1, 0);
        for (std::size_t i = 0; i < points.size(); ++i) {
            cellOf[i] = cellIndex(column(points[i].x), row(points[i].y));
            ++starts_[cellOf[i] + 1];
        }
        for (std::size_t c = 1; c < starts_.size(); ++c) {
            starts_[c] += starts_[c - 1];
        }
        points_.resize(points.size());
        std::vector<std::uint32_t> next(starts_.begin(), starts_.end() - 1);
        for (std::size_t i = 0; i < points.size(); ++i) {
            points_[next[cellOf[i]]++] = static_cast<std::uint32_t>(i);
        }
    }

    std::size_t size() const { return points_.size(); }

    // Calls visit(point index) once for every point, in ascending order, that lies in the world
    // rectangle lo..hi, in some copy on a wrapping world; points of the same cells beside it may
    // come too.
    template <typename Visit>
    void near(Point lo, Point hi, Visit&& visit) const {
        if (points_.empty() || lo.x > hi.x || lo.y > hi.y) {
            return;
        }
        std::vector<std::pair<int, int>> spans;
        if (!wraps_) {
            spans.push_back({column(lo.x), column(hi.x)});
        } else if (hi.x - lo.x >= period_ - cell) {
            spans.push_back({0, columns_ - 1});
        } else {
            const int first = column(lo.x);
            const int last = column(hi.x);
            if (first <= last) {
                spans.push_back({first, last});
            } else {
                spans.push_back({first, columns_ - 1});
                spans.push_back({0, last});
            }
        }
        std::vector<std::uint32_t> found;
        for (int r = row(lo.y); r <= row(hi.y); ++r) {
            for (const auto& [first, last] : spans) {
                found.insert(found.end(), points_.begin() + starts_[cellIndex(first, r)],
                             points_.begin() + starts_[cellIndex(last, r) + 1]);
            }
        }
        std::sort(found.begin(), found.end());
        for (const std::uint32_t i : found) {
            visit(static_cast<std::size_t>(i));
        }
    }

private:
    static constexpr double cell = 16;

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
    std::vector<std::uint32_t> starts_;  // per cell where its points begin, and one past the end
    std::vector<std::uint32_t> points_;
};

}  // namespace zalvek
