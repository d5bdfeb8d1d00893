/*
 * Loads small maps from generated text and checks what they answer about fields, neighbours,
 * distances, rivers, bridges and geographic coordinates. World documents supply maps that wrap
 * horizontally, and plainTiles supplies flat ones in either layout. Most tests only query a loaded
 * map; the bridge test also changes one, so its order of calls matters. Expected numbers follow
 * from the map sizes chosen in each test.
 */
#include "MapFixtures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace zalvek {
namespace {

using testing::mapFrom;
using testing::worldDocument;

// A version-1 map of width x height plain fields with the given layout and extra tiles text.
std::string plainTiles(int width, int height, bool offset, const std::string& rivers = "[]") {
    std::string tiles;
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            // In odd-r, q falls by one every two rows: column 0 of row 2 has q -1. In the axial
            // layout q is the column itself.
            const int q = c - (offset ? r / 2 : 0);
            // Two neighbouring cities and a lake below the first give the river tests their
            // terrain. The lake is {0, 1} in both layouts, since 1 / 2 is 0.
            const bool city = r == 0 && c < 2;
            const bool lake = r == 1 && c == 0;
            tiles += std::string(tiles.empty() ? "" : ",") + R"({"q":)" + std::to_string(q) +
                     R"(,"r":)" + std::to_string(r) + R"(,"terrain":")" +
                     (city ? "city" : lake ? "water" : "plain") + R"("})";
        }
    }
    return R"({"schema_version":1,"width":)" + std::to_string(width) + R"(,"height":)" +
           std::to_string(height) + R"(,"name":"Flach","layout":")" + (offset ? "odd-r" : "axial") +
           R"(","tiles":[)" + tiles + R"(],"river_edges":)" + rivers + "}";
}

TEST(MapQueries, CanonicalFoldsColumnsOnWrappingMaps) {
    const Map map = mapFrom(worldDocument(6, 4, R"(["p6","p6","p6","p6"])"));
    for (int r = 0; r < 4; ++r) {
        for (int q = -12; q < 12; ++q) {
            const auto folded = map.canonical({q, r});
            ASSERT_TRUE(folded.has_value());
            EXPECT_TRUE(map.contains(*folded));
            EXPECT_EQ(map.canonical({q + 6, r}), folded);
        }
    }
    // Extreme coordinates from data files fold or fail without overflowing.
    constexpr int most = std::numeric_limits<int>::max();
    // Row 3 shifts columns by one, so adding that shift to the largest int would overflow in int
    // arithmetic. contains does not fold, hence the false below for the same field.
    EXPECT_TRUE(map.contains(*map.canonical({most, 3})));
    EXPECT_TRUE(map.contains(*map.canonical({-most - 1, 3})));
    EXPECT_FALSE(map.contains({most, 3}));
    EXPECT_FALSE(map.canonical({0, -1}).has_value());
    EXPECT_FALSE(map.canonical({0, 4}).has_value());
    // The last storage column of a row neighbours column 0 of the same row.
    const Hex last = map.hexAt(5, 3);
    // Neighbours come back in canonical form: the field east of q 4 in row 3 is listed as column
    // 0, with q -1, not as q 5.
    const auto around = map.adjacent(last);
    EXPECT_NE(std::find(around.begin(), around.end(), map.hexAt(0, 3)), around.end());
}

TEST(MapQueries, SeparationWrapsAroundTheWorld) {
    const Map world = mapFrom(worldDocument(8, 4, R"(["p8","p8","p8","p8"])"));
    const Map flat = mapFrom(plainTiles(8, 1, false));
    struct Case {
        Hex a;
        Hex b;
        int onWorld;
        int onFlat;
    };
    // On the world 8 columns wide, 0 to 7 is one step across the seam. In the last case the flat
    // distance is 6 + 1 = 7; going west instead, q changes by 6 - 8 = -2 while r grows by 1, which
    // takes 2 steps.
    const Case cases[] = {
        {{0, 0}, {7, 0}, 1, 7},
        {{7, 0}, {0, 0}, 1, 7},
        {{1, 0}, {3, 0}, 2, 2},
        {{0, 0}, {0, 0}, 0, 0},
        {{0, 1}, {6, 2}, 2, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(separation(world, c.a, c.b), c.onWorld) << c.a.q << "," << c.a.r << " " << c.b.q << "," << c.b.r;
        EXPECT_EQ(separation(flat, c.a, c.b), c.onFlat);
    }
}

TEST(MapQueries, CornerFieldsOfFlatMapsHaveTwoNeighbours) {
    for (const bool offset : {false, true}) {
        const Map map = mapFrom(plainTiles(3, 3, offset));
        EXPECT_FALSE(map.canonical({3, 0}).has_value());
        // West, both upper neighbours and the lower left one lie off the map in either layout,
        // leaving east and then south-east.
        const auto around = map.adjacent({0, 0});
        ASSERT_EQ(around.size(), 2u) << offset;
        EXPECT_EQ(around[0], (Hex{1, 0}));
        EXPECT_EQ(around[1], (Hex{0, 1}));
        EXPECT_THROW(map.adjacent({5, 5}), std::out_of_range);
    }
}

TEST(MapQueries, NarrowWrappingMapsListEachNeighbourOnce) {
    for (const int width : {1, 2}) {
        const Map map = mapFrom(worldDocument(width, 3, R"(["p)" + std::to_string(width) + R"(","p)" +
                                                            std::to_string(width) + R"(","p)" +
                                                            std::to_string(width) + R"("])"));
        const Hex middle = map.hexAt(0, 1);
        const auto around = map.adjacent(middle);
        for (std::size_t i = 0; i < around.size(); ++i) {
            EXPECT_FALSE(around[i] == middle);
            for (std::size_t j = i + 1; j < around.size(); ++j) {
                EXPECT_FALSE(around[i] == around[j]);
            }
        }
        // With width 1, east and west fold back onto the field itself and each adjoining row
        // offers one field: 2. With width 2, east and west are the same field and each adjoining
        // row offers two: 1 + 2 + 2 = 5.
        EXPECT_EQ(around.size(), width == 1 ? 2u : 5u);
    }
}

TEST(MapQueries, TilesAndExtent) {
    const Map map = mapFrom(plainTiles(3, 2, true));
    EXPECT_EQ(map.at({0, 0}).terrain, Terrain::City);
    EXPECT_EQ(map.at({0, 1}).terrain, Terrain::Water);
    EXPECT_THROW(map.at({3, 0}), std::out_of_range);
    // Fields are sqrt3 wide, and the shifted odd row adds half a field: 3 + 0.5. The period leaves
    // that half out. In the axial map each row shifts by another half, so three rows give 3 + 1 =
    // 4 widths.
    EXPECT_DOUBLE_EQ(map.worldExtent().x, 3.5 * sqrt3);
    EXPECT_DOUBLE_EQ(map.worldExtent().y, 3.5);
    EXPECT_DOUBLE_EQ(map.period(), 3 * sqrt3);
    const Map axial = mapFrom(plainTiles(3, 3, false));
    EXPECT_DOUBLE_EQ(axial.worldExtent().x, 4 * sqrt3);
}

TEST(MapQueries, RiversCrossingsAndBridges) {
    // River between the two city fields, one between city and water, one between plains.
    const Map map = mapFrom(plainTiles(3, 3, true, R"([
        {"a":{"q":0,"r":0},"b":{"q":1,"r":0}},
        {"a":{"q":0,"r":0},"b":{"q":0,"r":1},"width_class":3},
        {"a":{"q":1,"r":1},"b":{"q":1,"r":2},"bridge":true}])"));
    const Hex city1{0, 0}, city2{1, 0}, lake{0, 1}, plain{1, 1}, south{1, 2}, far{2, 2};
    EXPECT_TRUE(map.riverBetween(city1, city2));
    EXPECT_TRUE(map.riverBetween(city2, city1));
    EXPECT_EQ(map.riverEdge(lake, city1)->widthClass, 3);
    EXPECT_TRUE(map.riverCrossingOpen(city1, city2));   // both sides are cities
    EXPECT_FALSE(map.riverCrossingOpen(city1, lake));   // one city side is not enough
    EXPECT_TRUE(map.riverCrossingOpen(plain, south));   // bridge
    EXPECT_TRUE(map.riverCrossingOpen(plain, far));     // no river at all
    EXPECT_TRUE(map.bridgeBetween(south, plain));
    EXPECT_EQ(map.riverEdge(plain, {7, 7}), nullptr);
    EXPECT_TRUE(map.riverSources(0).empty());
    EXPECT_TRUE(map.riverSources(99).empty());
}

TEST(MapQueries, SetBridgeChangesOnlyWhatItMay) {
    Map map = mapFrom(plainTiles(3, 3, true, R"([
        {"a":{"q":0,"r":0},"b":{"q":0,"r":1}},
        {"a":{"q":1,"r":1},"b":{"q":1,"r":2},"bridge":true},
        {"a":{"q":1,"r":0},"b":{"q":1,"r":1}}])"));
    // setBridge returns true just when it changed something. These refusals come first, while the
    // edge between {1, 0} and {1, 1} still has no bridge; the later calls then add and remove
    // bridges, naming the fields in reverse of the document.
    EXPECT_FALSE(map.setBridge({0, 0}, {0, 1}, true));   // one side is water
    EXPECT_FALSE(map.setBridge({1, 1}, {1, 2}, true));   // already bridged
    EXPECT_FALSE(map.setBridge({2, 2}, {1, 2}, true));   // no river
    EXPECT_FALSE(map.setBridge({9, 9}, {1, 2}, true));   // off the map
    EXPECT_FALSE(map.setBridge({1, 0}, {1, 1}, false));  // nothing to remove
    EXPECT_TRUE(map.setBridge({1, 1}, {1, 0}, true));
    EXPECT_TRUE(map.bridgeBetween({1, 0}, {1, 1}));
    EXPECT_FALSE(map.at({1, 1}).bridge);                 // tiles keep their own flags
    EXPECT_TRUE(map.setBridge({1, 2}, {1, 1}, false));
    EXPECT_FALSE(map.bridgeBetween({1, 1}, {1, 2}));
}

TEST(MapGeography, FieldsAndCoordinatesRoundTrip) {
    const Map map = mapFrom(worldDocument(8, 4, R"(["p8","p8","p8","p8"])"));
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 8; ++c) {
            const Hex h = map.hexAt(c, r);
            EXPECT_EQ(map.hexAtGeography(map.geography(h)), h);
        }
    }
    // Eight columns and four rows make each field 45 degrees wide and high. Column 0 is centred on
    // -180, and row 0 on 90 - 22.5 = 67.5.
    const Point first = map.geography(map.hexAt(0, 0));
    EXPECT_DOUBLE_EQ(first.x, -180.0);
    EXPECT_DOUBLE_EQ(first.y, 67.5);
    EXPECT_DOUBLE_EQ(map.geography(map.hexAt(0, 1)).x, -157.5);  // odd rows shift half a field
}

TEST(MapGeography, LongitudesWrapAndLatitudesAreBounded) {
    const Map map = mapFrom(worldDocument(8, 4, R"(["p8","p8","p8","p8"])"));
    EXPECT_EQ(map.hexAtGeography({180, 10}), map.hexAtGeography({-180, 10}));
    EXPECT_EQ(map.hexAtGeography({540, 10}), map.hexAtGeography({180, 10}));
    EXPECT_EQ(map.hexAtGeography({0, 90}).r, 0);
    // The south pole would fall on row 4, (90 + 90) / 45, so the result is held to the last row.
    EXPECT_EQ(map.hexAtGeography({0, -90}).r, 3);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN compares false with any bound, so a plain range comparison would not reject it by
    // itself.
    for (const Point bad : {Point{0, 90.0001}, Point{nan, 0}, Point{0, -91},
                            Point{std::numeric_limits<double>::infinity(), 0}}) {
        try {
            map.hexAtGeography(bad);
            FAIL() << bad.x << "," << bad.y;
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), "Ungueltige Geokoordinaten");
        }
    }
    // The column is not folded here, although the map wraps.
    EXPECT_THROW(map.geography({99, 0}), std::invalid_argument);
}

TEST(MapGeography, OnlyWorldMapsHaveCoordinates) {
    const Map map = mapFrom(plainTiles(2, 2, true));
    try {
        map.geography({0, 0});
        FAIL();
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Geokoordinaten nur fuer Weltkartenfelder");
    }
    // The coordinates are valid, so the refusal comes from the kind of map.
    EXPECT_THROW(map.hexAtGeography({0, 0}), std::invalid_argument);
}

TEST(MapQueries, TerrainIdentifiers) {
    EXPECT_EQ(terrainId(Terrain::Plain), "plain");
    EXPECT_EQ(terrainId(Terrain::Scrub), "scrub");
    EXPECT_THROW(terrainId(static_cast<Terrain>(11)), std::invalid_argument);
    EXPECT_THROW(terrainId(static_cast<Terrain>(-1)), std::invalid_argument);
}

}  // namespace
}  // namespace zalvek
