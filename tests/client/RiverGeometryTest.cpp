#include "RiverGeometry.hpp"

#include <gtest/gtest.h>

#include <array>
#include <set>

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

}  // namespace
}  // namespace zalvek
