/*
 * Checks the conversions between geography, world units and field spans against hand-worked
 * numbers. The point tests go from geography to world and back, once with a bare grid size and
 * once through a map's own fields. The span tests compare the exact first and last index, then
 * walk the fields one by one to show that none touching the band is left out.
 */
#include "MapFixtures.hpp"
#include "WorldProjection.hpp"

#include <gtest/gtest.h>

namespace zalvek {
namespace {

using testing::mapFrom;
using testing::worldDocument;

TEST(WorldProjection, GeographyAndWorldPointsRoundTrip) {
    // Half a degree per field, as on the client's test worlds.
    constexpr int width = 720;
    constexpr int height = 360;
    const struct {
        Point geography;
        // World y grows southwards at 1.5 per row, and the pole sits at -0.75, half a row above
        // the centre of row 0. Latitude 48.2082 is 41.7918 degrees, or 83.5836 rows, below the
        // pole: 83.5836 * 1.5 - 0.75 = 124.6254.
        Point world;
    } cases[] = {
        {{-180, 90}, {0, -0.75}},                               // date line at the north pole
        {{0, 0}, {360 * sqrt3, 269.25}},                        // the middle of the map
        {{180, -90}, {720 * sqrt3, 539.25}},                    // date line from the east
        {{16.3738, 48.2082}, {392.7476 * sqrt3, 124.6254}},      // a city
        {{-73.98, -40.75}, {212.04 * sqrt3, 391.5}},            // the southern hemisphere
        {{179.999, 89.999}, {719.998 * sqrt3, -0.747}},         // just west of the date line
    };
    for (const auto& c : cases) {
        const Point world = worldOfGeography(c.geography, width, height);
        EXPECT_NEAR(world.x, c.world.x, 1e-9) << c.geography.x << "," << c.geography.y;
        EXPECT_NEAR(world.y, c.world.y, 1e-9) << c.geography.x << "," << c.geography.y;
        // Starts from the computed point, not the table's. Longitude 180 must come back as 180, so
        // the round trip may not fold it to -180.
        const Point back = geographyOfWorld(world, width, height);
        EXPECT_NEAR(back.x, c.geography.x, 1e-9) << c.geography.x << "," << c.geography.y;
        EXPECT_NEAR(back.y, c.geography.y, 1e-9) << c.geography.x << "," << c.geography.y;
    }
}

TEST(WorldProjection, LongitudesFoldOntoTheStoredCopy) {
    const struct {
        double longitude;
        // The range is half open: -180 stays and 180 becomes -180. Whole turns are added or
        // removed, as in 540 - 720 = -180 and -181 + 360 = 179.
        double folded;
    } cases[] = {{-180, -180}, {180, -180}, {540, -180}, {-181, 179}, {359.5, -0.5}, {-720.25, -0.25}, {12.5, 12.5}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(foldedLongitude(c.longitude), c.folded) << c.longitude;
    }
}

// The world point of a field's centre has the field's geography, in even and odd rows alike.
TEST(WorldProjection, FieldCentresHaveTheFieldsGeography) {
    const Map map = mapFrom(worldDocument(8, 4, R"(["p8","p8","p8","p8"])"));
    for (int r = 0; r < map.height(); ++r) {
        for (int c = 0; c < map.width(); ++c) {
            const Hex h = map.hexAt(c, r);
            const Point geography = map.geography(h);
            // Nothing is folded before comparing, so a result one map width away would fail.
            const Point fromWorld = geographyOfWorld(map, hexToWorld(h));
            EXPECT_NEAR(fromWorld.x, geography.x, 1e-9) << c << "," << r;
            EXPECT_NEAR(fromWorld.y, geography.y, 1e-9) << c << "," << r;
            const Point world = worldOfGeography(map, geography);
            EXPECT_NEAR(world.x, hexToWorld(h).x, 1e-9) << c << "," << r;
            EXPECT_NEAR(world.y, hexToWorld(h).y, 1e-9) << c << "," << r;
        }
    }
}

// Screen rows 82 .. 816 of views onto a map of 100 rows: the span holds every row whose
// fields (1 above and below the centre) reach into the band.
TEST(WorldProjection, VisibleRowsOfAViewAtSeveralOffsets) {
    constexpr int height = 100;
    constexpr double top = 82;
    constexpr double bottom = 816;
    const struct {
        const char* name;
        double originY;
        double rowScale;
        // Only first is held at 0 and only last at height - 1, so a view off the map gives first >
        // last, an empty span (0 to -5, or 132 to 99).
        int first;
        int last;
    } cases[] = {
        {"map top at the band's top", 82, 20, 0, 26},
        {"scrolled 15 units down", -218, 20, 9, 36},
        {"zoomed in", -4718, 80, 39, 47},
        {"past the last row", -2718, 20, 92, 99},
        {"map below the band", 1000, 20, 0, -5},
        {"map above the band", -3918, 20, 132, 99},
    };
    for (const auto& c : cases) {
        const FieldSpan rows = visibleRows(top, bottom, c.originY, c.rowScale, height);
        EXPECT_EQ(rows.first, c.first) << c.name;
        EXPECT_EQ(rows.last, c.last) << c.name;
        const double worldTop = (top - c.originY) / c.rowScale;
        const double worldBottom = (bottom - c.originY) / c.rowScale;
        for (int r = 0; r < height; ++r) {
            // Checks one direction only; spare rows are pinned by the equalities above. At origin
            // -218 the band starts at 15, and row 9 ends at 14.5, yet the span begins with 9.
            if (1.5 * r + 1 >= worldTop && 1.5 * r - 1 <= worldBottom) {
                EXPECT_TRUE(r >= rows.first && r <= rows.last) << c.name << " row " << r;
            }
        }
    }
}

TEST(WorldProjection, ColumnsOfARowAcrossABand) {
    const struct {
        double left;
        double right;
        int row;
        // For the same band the first q falls as the row grows: -1, -2 and -3 in rows 0, 1 and 3.
        // Negative q is valid here.
        int first;
        int last;
    } cases[] = {
        {0, 10, 0, -1, 7},
        {0, 10, 1, -2, 7},
        {0, 10, 3, -3, 6},
        {-20, -5, 2, -14, -2},
    };
    for (const auto& c : cases) {
        const FieldSpan columns = columnsAcross(c.left, c.right, c.row);
        EXPECT_EQ(columns.first, c.first) << c.row;
        EXPECT_EQ(columns.last, c.last) << c.row;
        // Runs five past both expected ends, so a span that is too narrow shows up.
        for (int q = c.first - 5; q <= c.last + 5; ++q) {
            const double x = hexToWorld({q, c.row}).x;
            // A field reaches sqrt3 / 2 to either side of its centre, and touching the band's edge
            // counts.
            if (x + sqrt3 / 2 >= c.left && x - sqrt3 / 2 <= c.right) {
                EXPECT_TRUE(q >= columns.first && q <= columns.last) << c.row << " q " << q;
            }
        }
    }
}

}  // namespace
}  // namespace zalvek
