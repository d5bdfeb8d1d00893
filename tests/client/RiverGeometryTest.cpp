#include "drawing/RiverGeometry.hpp"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

namespace zalvek {
namespace {

// A corner shared by three hexagons, seen from each of them, gives one key; the other corners of
// those hexagons give other keys. Fields on both sides of the origin cover negative coordinates.
TEST(RiverVertexKey, SharedCornerHasOneKeyFromEveryHexagon) {
    struct Case {
        Hex a, b, c;  // three fields around one vertex
        int cornerA, cornerB, cornerC;
    };
    // Corner 0 is the top one, counting clockwise: the upper right corner 1 of a field is the
    // upper left corner 5 of its east neighbour and the bottom corner 3 of its north-east one.
    const std::array<Case, 3> cases{{
        {Hex{0, 0}, Hex{1, 0}, Hex{1, -1}, 1, 5, 3},
        {Hex{-3, 2}, Hex{-2, 2}, Hex{-2, 1}, 1, 5, 3},
        {Hex{5, -7}, Hex{4, -7}, Hex{4, -6}, 4, 2, 0},
    }};
    for (const Case& k : cases) {
        const std::uint64_t key = riverVertexKey(corners(k.a)[k.cornerA]);
        EXPECT_EQ(riverVertexKey(corners(k.b)[k.cornerB]), key);
        EXPECT_EQ(riverVertexKey(corners(k.c)[k.cornerC]), key);
    }

    std::set<std::uint64_t> keys;
    for (const Point& p : corners(Hex{-1, 0})) {
        keys.insert(riverVertexKey(p));
    }
    EXPECT_EQ(keys.size(), 6u);
}

void expectPoints(const std::vector<Point>& actual, const std::vector<Point>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-12) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-12) << "point " << i;
    }
}

TEST(SmoothRiverPath, MovesOnlyFreePointsFromThePreviousPass) {
    struct Case {
        const char* name;
        std::vector<Point> points;
        std::vector<bool> anchors;
        bool closed;
        int passes;
        std::vector<Point> expected;
    };
    const std::vector<Point> zigzag{{0, 0}, {1, 0}, {2, 3}, {3, 0}};
    const std::vector<Case> cases{
        {"one point", {{5, 5}}, {}, false, 6, {{5, 5}}},
        {"two points", {{0, 0}, {4, 4}}, {}, true, 6, {{0, 0}, {4, 4}}},
        {"no passes", zigzag, {}, false, 0, zigzag},
        // Both inner points use the old neighbours: a running update would give (2, 1.6875).
        {"open, ends kept", zigzag, {}, false, 1, {{0, 0}, {1, 0.75}, {2, 1.5}, {3, 0}}},
        {"anchor kept", zigzag, {false, false, true}, false, 1, {{0, 0}, {1, 0.75}, {2, 3}, {3, 0}}},
        {"anchors past the list are free", zigzag, {false, true}, false, 1, {{0, 0}, {1, 0}, {2, 1.5}, {3, 0}}},
        {"closed, ends move", {{0, 0}, {4, 0}, {0, 4}}, {}, true, 1, {{1, 1}, {2, 1}, {1, 2}}},
        {"two passes", {{0, 0}, {0, 8}, {8, 8}}, {}, false, 2, {{0, 0}, {3, 5}, {8, 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectPoints(smoothRiverPath(c.points, c.anchors, c.closed, c.passes), c.expected);
    }
}

TEST(RiverSplinePoint, PassesThroughItsPointsClampedOrWrapped) {
    const std::vector<Point> points{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    struct Case {
        std::size_t segment;
        double t;
        bool closed;
        Point expected;
    };
    const std::array<Case, 7> cases{{
        {0, 0, false, {0, 0}},
        {1, 1, false, {10, 10}},
        {3, 0, false, {0, 10}},
        {3, 1, false, {0, 10}},  // past the end of an open path: the last point
        {3, 1, true, {0, 0}},    // a closed path returns to its first point
        {0, 0.5, false, {5, -0.625}},
        {0, 0.5, true, {5, -1.25}},  // the point before the first one is the last one
    }};
    for (const Case& c : cases) {
        const Point p = riverSplinePoint(points, c.segment, c.t, c.closed);
        EXPECT_NEAR(p.x, c.expected.x, 1e-12) << c.segment << " " << c.t << " " << c.closed;
        EXPECT_NEAR(p.y, c.expected.y, 1e-12) << c.segment << " " << c.t << " " << c.closed;
    }
    const Point none = riverSplinePoint({}, 2, 0.5, true);
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.y, 0);
}

TEST(RiverWidthPixels, GrowsWithClassAndScaleButStaysVisible) {
    struct Case {
        unsigned widthClass;
        double scale;
        double expected;
    };
    // Far out each class keeps its least width: 3, 2 and 1.2 pixels.
    const std::array<Case, 9> cases{{
        {1, 100, 10}, {2, 100, 16}, {3, 100, 28}, {4, 100, 28}, {0, 100, 10}, {3, 2, 3}, {2, 2, 2}, {1, 12, 1.2},
        {3, 20, 5.6},
    }};
    for (const Case& c : cases) {
        EXPECT_NEAR(riverWidthPixels(c.widthClass, c.scale), c.expected, 1e-12) << c.widthClass << " " << c.scale;
    }
}

}  // namespace
}  // namespace zalvek
