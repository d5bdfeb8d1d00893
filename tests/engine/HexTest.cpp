/*
 * Pins the hexagon geometry that other code relies on: neighbour order, step distance, centre and
 * corner positions, and the way back from a point to its field. Corners are numbered clockwise
 * from the top, with y growing downwards.
 */
#include "Hex.hpp"

#include <gtest/gtest.h>

namespace zalvek {
namespace {

TEST(Hex, NeighboursComeInFixedOrder) {
    const auto n = neighbors({2, 3});
    const Hex expected[] = {{3, 3}, {3, 2}, {2, 2}, {1, 3}, {1, 4}, {2, 4}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(n[i], expected[i]) << i;
    }
}

TEST(Hex, DistanceCountsSteps) {
    struct Case { Hex a, b; int steps; };
    const Case cases[] = {
        {{0, 0}, {0, 0}, 0}, {{0, 0}, {3, 0}, 3}, {{0, 0}, {2, -2}, 2},
        {{0, 0}, {-2, 4}, 4}, {{1, 1}, {-1, -1}, 4}, {{-3, 2}, {2, -1}, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(distance(c.a, c.b), c.steps);
        EXPECT_EQ(distance(c.b, c.a), c.steps);
    }
}

TEST(Hex, WorldPositionsOfCentresAndCorners) {
    const Point p = hexToWorld({1, 2});
    // Each row shifts x by half a field, so q 1 and r 2 give sqrt3 * (1 + 2 / 2), and y is 1.5 *
    // 2.
    EXPECT_DOUBLE_EQ(p.x, sqrt3 * 2);
    EXPECT_DOUBLE_EQ(p.y, 3.0);
    const auto c = corners({0, 0});
    EXPECT_NEAR(c[0].x, 0.0, 1e-12);
    EXPECT_NEAR(c[0].y, -1.0, 1e-12);
    EXPECT_NEAR(c[1].x, sqrt3 / 2, 1e-12);
    EXPECT_NEAR(c[1].y, -0.5, 1e-12);
    EXPECT_NEAR(c[3].y, 1.0, 1e-12);
    EXPECT_NEAR(c[5].x, -sqrt3 / 2, 1e-12);
}

TEST(Hex, RoundingReturnsTheContainingField) {
    for (int q = -6; q <= 6; ++q) {
        for (int r = -6; r <= 6; ++r) {
            const Hex h{q, r};
            const Point centre = hexToWorld(h);
            EXPECT_EQ(worldToHex(centre), h);
            // Points well inside the hexagon, towards each corner.
            for (const Point corner : corners(h)) {
                // Nine tenths of the way to a corner is near enough to expose wrong rounding, yet
                // clear of the border, where neighbouring fields meet.
                const Point inside{centre.x + 0.9 * (corner.x - centre.x),
                                   centre.y + 0.9 * (corner.y - centre.y)};
                EXPECT_EQ(worldToHex(inside), h);
            }
        }
    }
}

}  // namespace
}  // namespace zalvek
