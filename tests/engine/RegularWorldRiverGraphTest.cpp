/*
 * Checks RiverGraph on a few hand-placed segments, without a map around them. Each graph is built
 * from a period and its segments, then points are marked wet, and only then is it asked about
 * mouths, shared vertices and teeth.
 */
#include "RiverGraph.hpp"

#include <gtest/gtest.h>

namespace zalvek {
namespace {

TEST(RiverGraph, VertexOnTheSeamIsOneVertex) {
    // With period 10 the two first points lie 2e-13 apart across the seam, so two segments meet in
    // one vertex.
    RiverGraph graph(10.0, {{{1e-13, 2}, {0.5, 3}}, {{10 - 1e-13, 2}, {9.5, 3}}});
    graph.markWet({0, 2});
    graph.markWet({0.5, 3});
    // 20 folds to 0, a wet vertex with two segments, hence no mouth; 10.5 folds to 0.5, a wet
    // vertex with one.
    EXPECT_FALSE(graph.mouth({20, 2}));
    EXPECT_TRUE(graph.mouth({10.5, 3}));
    EXPECT_TRUE(graph.sameVertex({1e-13, 2}, {10 - 1e-13, 2}));
}

// A grid edge from (0, 0) east to (sqrt3, 0) whose centre line cuts both arms of a corner at
// (0.8, 0.3); the arms rise to (0.3, -0.6) and (1.3, -0.6).
TEST(RiverGraph, ToothOnlyUnlessAJunctionArmLeavesTheWedge) {
    const Point apex{0.8, 0.3};
    const Segment one{{0.3, -0.6}, apex};
    const Segment two{apex, {1.3, -0.6}};
    struct Case {
        const char* name;
        std::vector<Point> arm;  // a third course leaving the corner, vertex by vertex
        bool wetEnd;
        bool tooth;
    };
    const std::vector<Point> down{apex, {0.8, 1.3}, {0.8, 2.3}, {0.8, 3.3}, {0.8, 4.3}, {0.8, 5.3}, {0.8, 6.3}};
    for (const Case& c : {Case{"bend", {}, false, true}, Case{"junction", down, false, false},
                          Case{"short dry arm", {apex, {0.8, 1.3}}, false, true},
                          Case{"short arm into water", {apex, {0.8, 1.3}}, true, false},
                          Case{"arm inside the wedge",
                               {apex, {0.8, -0.7}, {0.8, -1.7}, {0.8, -2.7}, {0.8, -3.7}, {0.8, -4.7}},
                               false,
                               true}}) {
        std::vector<Segment> segments{one, two};
        for (std::size_t i = 1; i < c.arm.size(); ++i) {
            segments.push_back({c.arm[i - 1], c.arm[i]});
        }
        RiverGraph graph(100.0, segments);
        // Only a case with an arm may set wetEnd, since back() needs a vertex.
        if (c.wetEnd) {
            graph.markWet(c.arm.back());
        }
        EXPECT_EQ(graph.toothOnly({0, 0}, {sqrt3, 0}, one, two), c.tooth) << c.name;
    }
    const RiverGraph graph(100.0, {one, two});
    // These segments share no corner, so there is no tooth.
    EXPECT_FALSE(graph.toothOnly({0, 0}, {sqrt3, 0}, one, {{0.2, 0.5}, {0.4, -0.5}})) << "apart";
}

}  // namespace
}  // namespace zalvek
