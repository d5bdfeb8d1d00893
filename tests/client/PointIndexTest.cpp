/*
 * Checks PointIndex::near against a plain scan over 2001 points, on a world that wraps with a
 * period of 100 and on a flat field map. The visited indices must ascend without repeats and
 * contain every point the scan finds. Extra candidates are allowed, but a small rectangle must
 * stay under a third of all points.
 */
#include "drawing/PointIndex.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace zalvek {
namespace {

TEST(PointIndex, FindsEveryPointInTheRectangleInAnyCopyInAscendingOrder) {
    constexpr double period = 100;
    std::vector<Point> points;
    unsigned state = 7;
    for (int i = 0; i < 2000; ++i) {
        // Unsigned overflow wraps by definition, so each run gets the same points. The shift below
        // drops the low bits, which repeat quickly in this kind of generator.
        state = state * 1103515245u + 12345u;
        const double x = (state >> 8) % 10000 / 100.0;
        state = state * 1103515245u + 12345u;
        points.push_back({x, (state >> 8) % 6000 / 100.0 - 10});
    }
    points.push_back({period, 0});  // on the seam: the same as x = 0
    struct Case {
        const char* name;
        bool wraps;
        Point lo, hi;
    };
    const std::vector<Case> cases{
        {"inside", true, {20, 10}, {45, 30}},
        {"one point", true, {points[5].x, points[5].y}, {points[5].x, points[5].y}},
        {"across the seam", true, {-12, 5}, {9, 40}},
        {"two periods to the right", true, {215, -10}, {230, 0}},
        {"wider than the world", true, {-150, -5}, {140, 20}},
        {"beyond every row", true, {0, 60}, {50, 80}},
        {"field map inside", false, {20, 10}, {45, 30}},
        {"field map beyond its edges", false, {-30, -20}, {130, 70}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PointIndex index(points, c.wraps, period);
        std::vector<std::size_t> found;
        index.near(c.lo, c.hi, [&](std::size_t i) { found.push_back(i); });
        EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
        EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end()) << "each point once";
        std::vector<std::size_t> inside;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Point p = points[i];
            // The leftmost copy of the point that is not left of lo.x; if it lies beyond hi.x, no
            // copy is inside. With lo.x = -12 and p.x = 95, ceil(-1.07) is -1, which gives -5,
            // inside up to 9.
            const double lowest = c.wraps ? p.x + std::ceil((c.lo.x - p.x) / period) * period : p.x;
            if (lowest >= c.lo.x && lowest <= c.hi.x && p.y >= c.lo.y && p.y <= c.hi.y) {
                inside.push_back(i);
            }
        }
        EXPECT_TRUE(std::includes(found.begin(), found.end(), inside.begin(), inside.end()));
        // Without this bound an index that visits everything would pass. The first case covers 25
        // * 20 = 500 and is held to it; the one across the seam covers 735 and is not.
        if ((c.hi.x - c.lo.x) * (c.hi.y - c.lo.y) < 600) {
            EXPECT_LT(found.size(), points.size() / 3) << inside.size() << " inside";
        }
    }
}

}  // namespace
}  // namespace zalvek
