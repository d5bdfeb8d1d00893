/*
 * Resamples small source maps with Map::regularWorld and compares the resulting grid with its
 * source. Most tests write a JSON document, add rivers along a path of edges, load it and build
 * the grid at a chosen ratio. Source and grid rivers are linked by index in both directions, and
 * the tests count on source indices following the order in which edges were added to the document.
 * Bridges are changed on the source first and reach the grid through syncSourceBridge.
 */
#include "RegularWorldFixtures.hpp"
#include "SyntheticWorld.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace zalvek {
namespace {

using nlohmann::json;
using testing::addRivers;
using testing::arms;
using testing::edgePath;
using testing::load;
using testing::sourceWorld;
using testing::Vertex;

// The ratio the client passes for a 8192 x 3906 world.
constexpr double clientRatio = (1 / 0.666425773136049) / (3906 * 1.7320508075688772 / 8192);

// Strings copies of a move pattern together: {1, 0} taken 3 times gives 1, 0, 1, 0, 1, 0.
std::vector<int> repeat(const std::vector<int>& moves, int times) {
    std::vector<int> result;
    for (int i = 0; i < times; ++i) {
        result.insert(result.end(), moves.begin(), moves.end());
    }
    return result;
}

// Returns the message of the refusal, or "gebaut" if the grid was built, so one comparison covers
// both outcomes. Any other type of exception escapes and fails the test.
std::string gridError(const Map& source, double ratio) {
    try {
        Map::regularWorld(source, ratio);
    } catch (const std::invalid_argument& error) {
        return error.what();
    }
    return "gebaut";
}

// Every grid river names the source rivers it stands for and they name it back; every grid
// river joins two neighbours and is found by its fields.
void expectLinksAgree(const Map& source, const Map& grid) {
    // Starts from the grid side. The fields are passed to riverEdge() in reverse order and the
    // address is compared, so the lookup must ignore direction and return this very edge, not an
    // equal one.
    for (std::size_t e = 0; e < grid.rivers().size(); ++e) {
        const RiverEdge& edge = grid.rivers()[e];
        const auto around = grid.adjacent(edge.a);
        EXPECT_NE(std::find(around.begin(), around.end(), edge.b), around.end()) << e;
        EXPECT_EQ(grid.riverEdge(edge.b, edge.a), &edge) << e;
        ASSERT_FALSE(grid.riverSources(e).empty()) << e;
        for (const std::size_t s : grid.riverSources(e)) {
            ASSERT_LT(s, source.rivers().size());
            // Exactly one, so a link may be neither missing nor listed twice.
            EXPECT_EQ(std::count(grid.sourceRiverEdges(s).begin(), grid.sourceRiverEdges(s).end(), e), 1)
                << e << " " << s;
        }
    }
    // The same check from the source side, needed because a link stored only there would escape
    // the first loop. A source river without grid edges is allowed and adds nothing here.
    for (std::size_t s = 0; s < source.rivers().size(); ++s) {
        for (const std::size_t e : grid.sourceRiverEdges(s)) {
            ASSERT_LT(e, grid.rivers().size());
            EXPECT_EQ(std::count(grid.riverSources(e).begin(), grid.riverSources(e).end(), s), 1)
                << e << " " << s;
        }
    }
}

std::size_t countTerrain(const Map& map, Terrain terrain) {
    std::size_t count = 0;
    for (int r = 0; r < map.height(); ++r) {
        for (int c = 0; c < map.width(); ++c) {
            count += map.at(map.hexAt(c, r)).terrain == terrain;
        }
    }
    return count;
}

// The indices come out in ascending order, so two results can be compared directly as vectors.
std::vector<std::size_t> bridged(const Map& grid) {
    std::vector<std::size_t> result;
    for (std::size_t e = 0; e < grid.rivers().size(); ++e) {
        if (grid.rivers()[e].bridge) {
            result.push_back(e);
        }
    }
    return result;
}

// The ends may lie beyond the seam, because edgeEnds() shifts the second field next to the first.
// Distances to this point therefore go through foldedDistance().
Point gridMiddle(const Map& grid, std::size_t e) {
    const auto [start, end] = testing::edgeEnds(grid, grid.rivers()[e].a, grid.rivers()[e].b);
    return {(start.x + end.x) / 2, (start.y + end.y) / 2};
}

// Takes the shorter way round the world in x. With period 10, x = 9.5 and x = 0.5 differ by 9,
// from which one period is taken, leaving a distance of 1. Rows do not wrap, so y is used as it
// is.
double foldedDistance(Point a, Point b, double period) {
    const double dx = a.x - b.x - std::round((a.x - b.x) / period) * period;
    return std::hypot(dx, a.y - b.y);
}

TEST(RegularWorld, RefusesBadSourcesAndRatios) {
    const Map source = load(sourceWorld(6, 3));
    const std::string invalid = "Ungueltige Quelle fuer regelmaessiges Weltraster";
    for (const double ratio : {0.0, -1.0, 10.5, std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(gridError(source, ratio), invalid) << ratio;
    }
    // The upper limit itself is accepted, while 10.5 was refused above.
    EXPECT_EQ(gridError(source, 10.0), "gebaut");
    // A grid that has already been built may not serve as a source again, even though it is a
    // wrapping world.
    EXPECT_EQ(gridError(Map::regularWorld(source, 1.0), 1.0), invalid);
    const Map flat = load(json::parse(R"({"schema_version":1,"width":1,"height":1,"name":"Feld",
        "tiles":[{"q":0,"r":0,"terrain":"plain"}],"river_edges":[]})"));
    EXPECT_EQ(gridError(flat, 1.0), invalid);
    // Source and ratio are each acceptable here; it is the size of the result that is refused,
    // with a message of its own.
    EXPECT_EQ(gridError(load(sourceWorld(10, 900)), 10.0), "Regelmaessiges Weltraster zu gross");
}

TEST(RegularWorld, SizeAndHeader) {
    struct Case {
        int width, height;
        double ratio;
        int gridWidth, gridHeight;
    };
    for (const Case c : {Case{20, 10, 1.0, 21, 11}, Case{20, 10, 0.5, 21, 6}, Case{8192, 2, 1.0, 8192, 2},
                         Case{8192, 3, clientRatio, 8192, 5}}) {
        const Map grid = Map::regularWorld(load(sourceWorld(c.width, c.height)), c.ratio);
        EXPECT_EQ(grid.width(), c.gridWidth) << c.width << " " << c.ratio;
        EXPECT_EQ(grid.height(), c.gridHeight) << c.width << " " << c.ratio;
        EXPECT_TRUE(grid.isWorld() && grid.wraps() && grid.offsetRows());
        EXPECT_EQ(grid.name(), "Quelle");
        // The grid spans the source: one period maps onto the other.
        EXPECT_NEAR(grid.sourcePoint({grid.period(), 0}).x, c.width * sqrt3, 1e-9);
    }
}

TEST(RegularWorld, TerrainIsSampledAndCitiesArePlacedOnce) {
    // Source rows 4 to 7 have a city in column 5 with a road, in a forest.
    json document = json::parse(R"({"schema_version":1,"width":24,"height":16,"name":"Quelle",
        "layout":"odd-r","wrap_horizontal":true,"kind":"world","tiles":[],"river_edges":[]})");
    for (int r = 0; r < 16; ++r) {
        for (int c = 0; c < 24; ++c) {
            const bool city = c == 5 && r >= 4 && r <= 7;
            // Tiles are stored by axial q, which shifts by one every two rows: column 5 in row 7
            // has q = 5 - 3 = 2.
            document["tiles"].push_back({{"q", c - r / 2},
                                         {"r", r},
                                         {"terrain", city     ? "city"
                                                     : c < 12 ? "forest"
                                                              : "water"},
                                         {"road", city}});
        }
    }
    const Map source = load(document);
    // At ratio 0.5 the source rows 5 and 6 fall into one grid field, the others apart.
    const Map grid = Map::regularWorld(source, 0.5);
    EXPECT_TRUE(grid.hasRoads());
    // Four source cities become three, because two of them share a grid field.
    EXPECT_EQ(countTerrain(grid, Terrain::City), 3u);
    for (int r = 0; r < grid.height(); ++r) {
        for (int c = 0; c < grid.width(); ++c) {
            const Hex g = grid.hexAt(c, r);
            const Tile tile = grid.at(g);
            // Repeats the sampling independently of the builder: the centre of the grid field is
            // carried into the source and the field under it is taken.
            Hex s = worldToHex(grid.sourcePoint(hexToWorld(g)));
            // Near the top and bottom a grid centre can fall outside the source rows. Rows do not
            // wrap, so the row is clamped before canonical() folds the column and its result is
            // dereferenced.
            s.r = std::clamp(s.r, 0, source.height() - 1);
            const Tile sampled = source.at(*source.canonical(s));
            // A city is placed once and carries no road. Other fields that sample the same city
            // must not repeat it, so they turn into plain but keep its road, which leaves the way
            // to the city unbroken.
            if (tile.terrain == Terrain::City) {
                EXPECT_FALSE(tile.road);
            } else if (sampled.terrain == Terrain::City) {
                EXPECT_EQ(tile.terrain, Terrain::Plain);
                EXPECT_TRUE(tile.road);
            } else {
                EXPECT_EQ(tile.terrain, sampled.terrain);
            }
        }
    }
}

// A named river path: the corner where it starts and the moves from there, each adding one river
// edge.
struct Course {
    const char* name;
    Vertex start;
    std::vector<int> moves;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing parameter
// instead of its raw bytes.
void PrintTo(const Course& course, std::ostream* out) { *out << course.name; }

class StraightRiver : public ::testing::TestWithParam<std::tuple<Course, double>> {};

TEST_P(StraightRiver, BecomesOneChainOfGridEdges) {
    const auto& [course, ratio] = GetParam();
    // The same course is laid in a narrow world and in one of the client's width, so the result
    // may not depend on how much land surrounds the river.
    for (const int width : {24, 8192}) {
        json document = sourceWorld(width, 16);
        addRivers(document, edgePath(course.start, course.moves));
        const Map source = load(document);
        const Map grid = Map::regularWorld(source, ratio);
        const testing::RiverShape shape = testing::riverShape(grid);
        // Together the three counts describe one open chain. A gap would raise the components, a
        // closed loop would have no ends, and a leftover side edge would show as a branch.
        EXPECT_EQ(shape.components, 1u) << width;
        EXPECT_EQ(shape.ends, 2u) << width;
        EXPECT_EQ(shape.branches, 0u) << width;
        expectLinksAgree(source, grid);
    }
}

// Four courses times four ratios give 16 runs, each of them with both widths.
INSTANTIATE_TEST_SUITE_P(
    Courses, StraightRiver,
    ::testing::Combine(::testing::Values(Course{"east", {{2, 6}, true}, repeat({1}, 16)},
                                         Course{"south", {{6, 1}, true}, repeat({1, 0, 2, 0}, 5)},
                                         Course{"southEast", {{4, 1}, true}, repeat({1, 0}, 8)},
                                         Course{"northEast", {{2, 14}, false}, repeat({1, 0}, 8)}),
                       ::testing::Values(0.83, 1.0, 1.33, clientRatio)));

TEST(RegularWorld, SyntheticNetworkKeepsItsLinks) {
    std::istringstream input(testing::syntheticWorld({400, 200, 3000, 3}));
    const Map source = Map::load(input);
    const Map grid = Map::regularWorld(source, clientRatio);
    expectLinksAgree(source, grid);
    std::size_t represented = 0;
    for (std::size_t s = 0; s < source.rivers().size(); ++s) {
        represented += !grid.sourceRiverEdges(s).empty();
    }
    // A few rivers may stay without a grid edge, but more than 99 percent must have one. The
    // product is formed before the integer division: 3000 rivers give a bound of 2970.
    EXPECT_GT(represented, source.rivers().size() * 99 / 100);
}

TEST(RegularWorld, ThreadsBuildTheGridOfOneThread) {
    // Rivers enough for the river search to run in two rounds of threads.
    std::istringstream input(testing::syntheticWorld({400, 200, 12000, 5}));
    const Map source = Map::load(input);
    const Map one = Map::regularWorld(source, clientRatio, 1);
    // These two checks guard the test itself. With fewer than 131073 fields or 8193 rivers the
    // work might not be split, and equal results would then prove nothing.
    ASSERT_GT(static_cast<std::size_t>(one.width()) * one.height(), 4u << 15) << "enough fields to split";
    ASSERT_GT(source.rivers().size(), 1u << 13) << "rivers enough for two rounds";
    for (const unsigned threads : {2u, 3u, 5u}) {
        const Map many = Map::regularWorld(source, clientRatio, threads);
        ASSERT_EQ(many.height(), one.height());
        // Differences are counted and reported once for each thread count, not field by field.
        std::size_t differing = 0;
        for (int r = 0; r < one.height(); ++r) {
            for (int c = 0; c < one.width(); ++c) {
                const Tile a = one.at(one.hexAt(c, r));
                const Tile b = many.at(many.hexAt(c, r));
                differing += a.terrain != b.terrain || a.road != b.road || a.bridge != b.bridge;
            }
        }
        EXPECT_EQ(differing, 0u) << threads << " threads";
        // The rivers are built beside the terrain, yet come out the same, in the same order.
        ASSERT_EQ(many.rivers().size(), one.rivers().size()) << threads << " threads";
        // Compares by index, so the order of the edges, the order of their two fields and the
        // order of their sources must all match, not just the set of rivers.
        for (std::size_t e = 0; e < one.rivers().size(); ++e) {
            const RiverEdge& a = one.rivers()[e];
            const RiverEdge& b = many.rivers()[e];
            ASSERT_TRUE(a.a == b.a && a.b == b.b && a.widthClass == b.widthClass && a.bridge == b.bridge &&
                        std::ranges::equal(one.riverSources(e), many.riverSources(e)))
                << threads << " threads, edge " << e;
        }
    }
}

TEST(RegularWorld, BendIsNoEdgeButJunctionKeepsIt) {
    // At ratio 0.77 the grid edge between (4, 2) and (4, 3) crosses both segments of this bend
    // right at its corner.
    const Vertex start{{3, 3}, true};
    // The corner of the bend: the first move along arm 1 from the start ends here, the second
    // leaves from here, and the tail is attached at the same vertex.
    const Vertex apex = arms(start)[1].to;
    const Hex a{4, 2};
    const Hex b{4, 3};
    struct Case {
        const char* name;
        std::vector<int> tail;  // a third arm leaving the corner, if any
        bool edge;
    };
    // One extra edge that ends on dry land does not make a junction, so the third case must behave
    // like the plain bend. Six edges do, and the grid edge stays.
    for (const Case& c : {Case{"bend", {}, false}, Case{"junction", repeat({1}, 6), true},
                          Case{"short dry arm", {1}, false}}) {
        json document = sourceWorld(24, 16);
        auto edges = edgePath(start, {1, 0});
        const auto tail = edgePath(apex, c.tail);
        edges.insert(edges.end(), tail.begin(), tail.end());
        addRivers(document, edges);
        const Map source = load(document);
        const Map grid = Map::regularWorld(source, 0.77);
        EXPECT_EQ(grid.riverBetween(a, b), c.edge) << c.name;
        expectLinksAgree(source, grid);
    }
}

TEST(RegularWorld, RiverMouthReachesTheCoastWithoutTouchingWater) {
    // An eastward river that ends where the sea begins in column 12. Without the prolonged
    // mouth segment its last grid edge would run along a grid water field.
    const std::vector<std::string> coast(16, "p12w12");
    json document = sourceWorld(24, 16, coast);
    // Loaded before there are rivers, just to look up the terrain while the course is being worked
    // out.
    const Map land = load(document);
    Vertex v{{-2, 7}, true};
    std::vector<std::pair<Hex, Hex>> course;
    // Steps east one edge at a time. The edge is stored before its far corner is tested, so the
    // last edge of the course is the one that touches the sea.
    for (bool wet = false; !wet;) {
        const testing::Arm arm = arms(v)[1];
        course.emplace_back(arm.a, arm.b);
        v = arm.to;
        for (const Hex h : testing::around(v)) {
            wet = wet || land.at(*land.canonical(h)).terrain == Terrain::Water;
        }
    }
    addRivers(document, course);
    const Map source = load(document);
    const Map grid = Map::regularWorld(source, clientRatio);
    expectLinksAgree(source, grid);

    bool coastReached = false;
    for (const RiverEdge& edge : grid.rivers()) {
        // Both fields beside a river edge must be land; the river may reach the sea only with its
        // end.
        EXPECT_NE(grid.at(edge.a).terrain, Terrain::Water);
        EXPECT_NE(grid.at(edge.b).terrain, Terrain::Water);
        const auto [start, end] = testing::edgeEnds(grid, edge.a, edge.b);
        for (const Point corner : {start, end}) {
            for (const Hex h : {edge.a, edge.b}) {
                for (const Hex n : grid.adjacent(h)) {
                    // The centre of a hexagon lies at distance 1 from its corners, so this finds a
                    // water field that has the river's end as one of its own corners. The distance
                    // is folded because the neighbour may lie across the seam.
                    coastReached =
                        coastReached || (grid.at(n).terrain == Terrain::Water &&
                                         std::abs(foldedDistance(hexToWorld(n), corner, grid.period()) - 1) < 1e-6);
                }
            }
        }
    }
    EXPECT_TRUE(coastReached);
}

// An eastward river along source row 10 with short single-edge rivers above it; at ratio 0.3
// a single edge crosses no grid edge.
json chainWithSingles(const std::vector<std::pair<Hex, Hex>>& singles) {
    json document = sourceWorld(24, 16);
    addRivers(document, edgePath({{-2, 10}, true}, repeat({1}, 16)));
    addRivers(document, singles);
    return document;
}

TEST(RegularWorld, UnrepresentedRiverJoinsTheNearestGridRiver) {
    const Map source = load(chainWithSingles({{{3, 8}, {4, 8}}, {{7, 9}, {8, 9}}}));
    const Map grid = Map::regularWorld(source, 0.3);
    const std::size_t chain = 16;
    expectLinksAgree(source, grid);
    for (const std::size_t single : {chain, chain + 1}) {
        const RiverEdge& river = source.rivers()[single];
        const auto [start, end] = testing::edgeEnds(source, river.a, river.b);
        // The middle is found in source space and then carried into the grid, because distances
        // between rivers are measured there.
        const Point middle = grid.gridPoint({(start.x + end.x) / 2, (start.y + end.y) / 2});
        // Finds the expected edge by brute force over all grid rivers. It starts from edge 0, so
        // the grid needs at least one river, which the long chain provides.
        std::size_t nearest = 0;
        for (std::size_t e = 1; e < grid.rivers().size(); ++e) {
            if (foldedDistance(gridMiddle(grid, e), middle, grid.period()) <
                foldedDistance(gridMiddle(grid, nearest), middle, grid.period())) {
                nearest = e;
            }
        }
        // Within a distance of 2 the river must join that nearest edge and no other; from 2 on it
        // stays without one.
        if (foldedDistance(gridMiddle(grid, nearest), middle, grid.period()) < 2.0) {
            ASSERT_EQ(grid.sourceRiverEdges(single).size(), 1u) << single;
            EXPECT_EQ(grid.sourceRiverEdges(single)[0], nearest) << single;
        } else {
            EXPECT_TRUE(grid.sourceRiverEdges(single).empty()) << single;
        }
    }
    // Pins down that the two single rivers really take different branches above: the first is
    // close enough to join, the second is not.
    EXPECT_FALSE(grid.sourceRiverEdges(chain).empty());
    EXPECT_TRUE(grid.sourceRiverEdges(chain + 1).empty());
}

TEST(RegularWorld, SourceBridgeLandsOnOneGridEdgeAcrossTheSeam) {
    json document = sourceWorld(24, 16);
    addRivers(document, edgePath({{16, 6}, true}, repeat({1}, 14)));
    const Map plain = load(document);
    // Bridge the river edge that joins the last storage column to the first.
    std::size_t seam = plain.rivers().size();
    for (std::size_t i = 0; i < plain.rivers().size(); ++i) {
        const int ca = plain.column(plain.rivers()[i].a);
        const int cb = plain.column(plain.rivers()[i].b);
        // Columns 0 and 23 are neighbours only across the seam of a world 24 columns wide.
        if (std::min(ca, cb) == 0 && std::max(ca, cb) == 23) {
            seam = i;
        }
    }
    ASSERT_LT(seam, plain.rivers().size());
    // The index found in rivers() is used for the document as well, which works because loading
    // keeps the order of the edges.
    document["river_edges"][seam]["bridge"] = true;
    Map source = load(document);
    Map grid = Map::regularWorld(source, clientRatio);

    const std::vector<std::size_t> bridges = bridged(grid);
    ASSERT_EQ(bridges.size(), 1u);
    const auto& targets = grid.sourceRiverEdges(seam);
    EXPECT_NE(std::find(targets.begin(), targets.end(), bridges[0]), targets.end());
    const RiverEdge& river = source.rivers()[seam];
    const auto [start, end] = testing::edgeEnds(source, river.a, river.b);
    const Point middle = grid.gridPoint({(start.x + end.x) / 2, (start.y + end.y) / 2});
    // A source river may stand behind several grid edges. The bridge has to lie on the one whose
    // middle is nearest to the middle of the source edge.
    for (const std::size_t target : targets) {
        EXPECT_LE(foldedDistance(gridMiddle(grid, bridges[0]), middle, grid.period()),
                  foldedDistance(gridMiddle(grid, target), middle, grid.period()));
    }

    // setBridge() changes just the source; the grid follows when it is synchronised. Taking the
    // bridge away and putting it back must lead to the same grid edge as the build did.
    ASSERT_TRUE(source.setBridge(river.a, river.b, false));
    grid.syncSourceBridge(source, seam);
    EXPECT_TRUE(bridged(grid).empty());
    ASSERT_TRUE(source.setBridge(river.a, river.b, true));
    grid.syncSourceBridge(source, seam);
    EXPECT_EQ(bridged(grid), bridges);
}

TEST(RegularWorld, SharedBridgeEdgeStaysWhileOneSourceBridgeRemains) {
    json document = chainWithSingles({{{-2, 6}, {-1, 6}}, {{-2, 7}, {-1, 7}}});
    const std::size_t one = 16;
    const std::size_t two = 17;
    document["river_edges"][one]["bridge"] = true;
    document["river_edges"][two]["bridge"] = true;
    Map source = load(document);
    Map grid = Map::regularWorld(source, 0.3);
    ASSERT_EQ(grid.sourceRiverEdges(one).size(), 1u);
    ASSERT_EQ(grid.sourceRiverEdges(two).size(), 1u);
    // The rest of the test needs both source rivers on one grid edge, so this is asserted rather
    // than assumed.
    ASSERT_EQ(grid.sourceRiverEdges(one)[0], grid.sourceRiverEdges(two)[0]);
    const std::size_t shared = grid.sourceRiverEdges(one)[0];
    EXPECT_EQ(bridged(grid), std::vector<std::size_t>{shared});

    // The assertion leaves only the lambda when it fails, not the test.
    const auto remove = [&](std::size_t river) {
        ASSERT_TRUE(source.setBridge(source.rivers()[river].a, source.rivers()[river].b, false));
        grid.syncSourceBridge(source, river);
    };
    remove(one);
    // The second source river still has its bridge, so the shared edge must keep its own. Clearing
    // it after looking at the changed river alone would fail here.
    EXPECT_TRUE(grid.rivers()[shared].bridge);
    remove(two);
    EXPECT_FALSE(grid.rivers()[shared].bridge);
}

TEST(RegularWorld, SyncSourceBridgeChecksItsSource) {
    Map source = load(chainWithSingles({{{7, 9}, {8, 9}}}));
    Map grid = Map::regularWorld(source, 0.3);
    const std::string mismatch = "Flussquelle passt nicht zum Spielraster";
    try {
        // One past the last valid index, the smallest that has to be refused.
        grid.syncSourceBridge(source, source.rivers().size());
        ADD_FAILURE() << "kein Fehler";
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(error.what(), mismatch);
    }
    // This source lacks the single river but does have a river 0, so the refusal must come from
    // the source not matching the grid, not from the index.
    const Map other = load(chainWithSingles({}));
    EXPECT_THROW(grid.syncSourceBridge(other, 0), std::invalid_argument);
    // A source river without grid edges has no bridge edge to update.
    const std::size_t lonely = 16;
    ASSERT_TRUE(grid.sourceRiverEdges(lonely).empty());
    ASSERT_TRUE(source.setBridge(source.rivers()[lonely].a, source.rivers()[lonely].b, true));
    // Must return without an exception and leave the grid free of bridges, even though the source
    // river now has one.
    grid.syncSourceBridge(source, lonely);
    EXPECT_TRUE(bridged(grid).empty());
}

}  // namespace
}  // namespace zalvek
