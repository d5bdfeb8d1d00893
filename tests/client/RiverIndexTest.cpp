/*
 * Compares RiverIndex::near with the edges that riverSegments draws for the same rectangle, on a
 * wrapping world and on a flat field map with random rivers. The index may visit more edges than
 * are drawn but must miss none, and it must report them in ascending order without repeats. Maps
 * without rivers and an index built without a map must visit nothing.
 */
#include "drawing/RiverIndex.hpp"
#include "drawing/RiverSegments.hpp"
#include "RiverFixtures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace zalvek {
namespace {

// The edges riverSegments draws for the rectangle, each once, in ascending order.
std::vector<std::size_t> scanned(const Map& map, Point lo, Point hi) {
    std::vector<std::size_t> edges;
    const RiverEdge* first = map.rivers().data();
    riverSegments(
        map, lo, hi, [](Point p) { return p; },
        [&](Point, Point, const RiverEdge& edge) {
            // The index is the edge's distance from the start of the map's own array, so this
            // works only while the callback receives references into that array; a copy would give
            // a meaningless number.
            const auto index = static_cast<std::size_t>(&edge - first);
            // An edge can be drawn in several copies, which arrive one after another. Dropping
            // repeats matters because std::includes counts them: an index listed twice here but
            // once in the found list would fail.
            if (edges.empty() || edges.back() != index) {
                edges.push_back(index);
            }
        });
    return edges;
}

TEST(RiverIndex, FindsEveryEdgeTheFullScanDrawsInAscendingOrder) {
    struct Case {
        const char* name;
        bool wraps;
        Point lo, hi;
        bool small;  // the edges found are well under half the map's
    };
    // The maps are 60 fields wide: a period of about 103.9 world units, 59.25 units high.
    const std::vector<Case> cases{
        {"inside", true, {20, 10}, {45, 30}, true},
        {"one point", true, {33.3, 21.7}, {33.3, 21.7}, true},
        {"across the seam", true, {-12, 5}, {9, 40}, false},
        {"a period to the left", true, {-90, 0}, {-70, 20}, true},
        {"wider than the world", true, {-150, -5}, {140, 70}, false},
        {"almost a period", true, {3, 3}, {100, 8}, false},
        {"above and below the rows", true, {0, -20}, {50, 80}, false},
        {"thin row", true, {0, 30}, {103, 30.2}, false},
        {"field map inside", false, {20, 10}, {45, 30}, true},
        {"field map beyond its edges", false, {-30, -10}, {130, 70}, false},
        {"field map off to the side", false, {150, 10}, {180, 20}, true},
    };
    // Both maps share size, river density and seed, and each index is built once and then queried
    // by all the cases for its map.
    const Map world = testing::riverNetwork(60, 40, 3, 11, true);
    const Map field = testing::riverNetwork(60, 40, 3, 11, false);
    const RiverIndex worldIndex(world);
    const RiverIndex fieldIndex(field);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Map& map = c.wraps ? world : field;
        std::vector<std::size_t> found;
        (c.wraps ? worldIndex : fieldIndex).near(c.lo, c.hi, [&](std::size_t i) { found.push_back(i); });
        EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
        EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end()) << "each edge once";
        const std::vector<std::size_t> wanted = scanned(map, c.lo, c.hi);
        // std::includes needs both lists sorted, which is why the order is checked first. Surplus
        // edges in the found list pass here.
        EXPECT_TRUE(std::includes(found.begin(), found.end(), wanted.begin(), wanted.end()));
        if (c.small) {
            // Keeps the index selective: visiting every edge would satisfy the checks above.
            EXPECT_LT(found.size(), map.rivers().size() / 2) << wanted.size() << " wanted";
        }
    }
}

TEST(RiverIndex, AMapWithoutRiversFindsNothing) {
    const Map dry = testing::mapFrom(testing::worldDocument(4, 2, R"(["p4","p4"])"));
    int visits = 0;
    RiverIndex(dry).near({-100, -100}, {100, 100}, [&](std::size_t) { ++visits; });
    // A default-built index has no map behind it and must still accept a query.
    RiverIndex().near({-100, -100}, {100, 100}, [&](std::size_t) { ++visits; });
    EXPECT_EQ(visits, 0);
}

}  // namespace
}  // namespace zalvek
