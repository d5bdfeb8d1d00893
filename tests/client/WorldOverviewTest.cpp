#include "drawing/MinimapRaster.hpp"
#include "drawing/OverviewRaster.hpp"
#include "drawing/OverviewRivers.hpp"
#include "drawing/PixelColors.hpp"
#include "drawing/RiverLines.hpp"
#include "drawing/RiverSegments.hpp"
#include "drawing/WorldOverview.hpp"
#include "raster/LayerCache.hpp"
#include "raster/PixelPicture.hpp"
#include "TerrainFixtures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace zalvek {
namespace {

using testing::letterMap;

// A world whose terrain changes from field to field, so every hex boundary shows in a raster.
std::vector<std::string> mixedRows(int width, int height, unsigned seed) {
    // Repeated letters raise the share of their terrain: w has 3 of the 14 places and p has 2, so
    // water turns up often enough to test both water and land rules.
    const std::string letters = "pfhmcwasdibwwp";
    std::vector<std::string> rows(height, std::string(width, 'p'));
    for (int r = 0; r < height; ++r) {
        for (int q = 0; q < width; ++q) {
            // A linear congruential step that relies on unsigned overflow, so a seed gives the
            // same map on every run. The letter is taken from the upper bits because the low bits
            // of such a generator repeat after short cycles. Seed 7 becomes 3429651764, whose
            // upper bits are 52332; that is divisible by 14, so the first field is p.
            seed = seed * 1103515245u + 12345u;
            rows[r][q] = letters[(seed >> 16) % letters.size()];
        }
    }
    return rows;
}

// A world ten fields wide and 10 units high, from y -1 to 9, on a minimap of 242 x 121 pixels. One
// vertical world unit is therefore 12.1 pixels and one field is 24.2 pixels wide.
const WorldOverview mini{10 * sqrt3, 10, {1000, 125, 242, 121}};

TEST(WorldOverviewGeometry, MapsWorldPointsToTheMinimapAndBack) {
    // Points a whole period apart are the same place, so they have to land on the same minimap
    // pixel.
    EXPECT_DOUBLE_EQ(mini.toMini({-0.5 * mini.period, 3}).x, mini.toMini({0.5 * mini.period, 3}).x);
    const Point m = mini.toMini({2.5, 4});
    const Point w = mini.toWorld(m);
    EXPECT_NEAR(w.x, 2.5, 1e-12);
    EXPECT_NEAR(w.y, 4, 1e-12);
    // World y starts at -1, the top corner of the hexes in row 0, and that is the upper edge of
    // the minimap.
    EXPECT_DOUBLE_EQ(mini.toMini({0, -1}).y, 125);
    EXPECT_TRUE(mini.contains({1000, 125}));
    // The right and lower edges are exclusive: 1000 + 242 = 1242 and 125 + 121 = 246 are already
    // outside.
    EXPECT_FALSE(mini.contains({1242, 200}));
    EXPECT_FALSE(mini.contains({1100, 246}));
}

TEST(WorldOverviewGeometry, ViewportRectanglesWrapAtTheSeam) {
    const double p = mini.period;
    struct Case {
        const char* name;
        Point lo;
        Point hi;
        std::vector<MiniRect> expected;
    };
    // With 242 pixels per period and 12.1 per vertical unit, a view from 0.25 p to 0.5 p and from
    // y -1 to 4 is 60.5 pixels each way. A view from 0.75 p to 1.25 p is split at the seam, the
    // piece at the right edge listed first; one from -0.25 p to 0.25 p folds into the same two
    // pieces. Views are cut to y -1 to 9, so 4 to 30 keeps 5 units, and a view without height or
    // width left gives no rectangle.
    const std::vector<Case> cases = {
        {"inside", {0.25 * p, -1}, {0.5 * p, 4}, {{1060.5, 125, 60.5, 60.5}}},
        {"wider than the world", {-3, 0}, {p + 1, 4}, {{1000, 125 + 12.1, 242, 48.4}}},
        {"across the right edge", {0.75 * p, -1}, {1.25 * p, 9}, {{1181.5, 125, 60.5, 121}, {1000, 125, 60.5, 121}}},
        {"left of the origin", {-0.25 * p, -1}, {0.25 * p, 9}, {{1181.5, 125, 60.5, 121}, {1000, 125, 60.5, 121}}},
        {"clamped below the world", {0, 4}, {p / 2, 30}, {{1000, 125 + 60.5, 121, 60.5}}},
        {"above the world", {0, -8}, {p / 2, -1.5}, {}},
        {"empty width", {3, 0}, {3, 4}, {}},
    };
    for (const Case& c : cases) {
        const std::vector<MiniRect> rects = mini.viewport(c.lo, c.hi);
        // Stops the test on a wrong count, since the loop below indexes both lists with the same
        // i.
        ASSERT_EQ(rects.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            EXPECT_NEAR(rects[i].x, c.expected[i].x, 1e-9) << c.name;
            EXPECT_NEAR(rects[i].y, c.expected[i].y, 1e-9) << c.name;
            EXPECT_NEAR(rects[i].w, c.expected[i].w, 1e-9) << c.name;
            EXPECT_NEAR(rects[i].h, c.expected[i].h, 1e-9) << c.name;
        }
    }
}

TEST(RiverRaster, VisitsEveryCopyThatTouchesTheRectangle) {
    const Map map = letterMap({"pppp", "pppp"}, true, R"([{"a":{"q":0,"r":0},"b":{"q":1,"r":0}}])");
    // riverSegments hands over projected points, so the identity keeps the collected x in world
    // units.
    const auto identity = [](Point p) { return p; };
    std::vector<double> xs;
    const auto collect = [&](Point a, Point, const RiverEdge&) { xs.push_back(a.x); };
    riverSegments(map, {-10, -1}, {12, 3}, identity, collect);
    // The edge lies at x = sqrt3 / 2 and repeats every 4 sqrt3.
    ASSERT_EQ(xs.size(), 3u);
    // The copies lie at about -6.06, 0.87 and 7.79 and come in ascending order. The next ones,
    // near -12.99 and 14.72, are outside the range from -10 to 12.
    EXPECT_NEAR(xs[0], sqrt3 / 2 - 4 * sqrt3, 1e-9);
    EXPECT_NEAR(xs[2], sqrt3 / 2 + 4 * sqrt3, 1e-9);
    xs.clear();
    riverSegments(map, {-10, 5}, {20, 9}, identity, collect);
    EXPECT_TRUE(xs.empty()) << "rows far below the edge";
}

TEST(RiverRaster, PixelsRoundHalvesAwayFromZeroAsTheMapsRounding) {
    // 0.49999999999999994 is the largest double below 0.5: adding 0.5 and truncating would round
    // it up to 1 instead of 0. The last two values round to 2147483647 and -2147483648, the limits
    // of a 32-bit int, so the results still fit.
    for (const double v : {0.0, -0.0, 0.49999999999999994, 0.5, 1.5, 2.5, -0.5, -1.5, -2.4999999999999996,
                           std::nextafter(0.5, 0.0), std::nextafter(-0.5, 0.0), 1e9 + 0.5, -1e9 - 0.5, 3.7, -3.7,
                           2147483646.5, -2147483647.5}) {
        EXPECT_EQ(roundedPixel(v), static_cast<int>(roundHalfAway(v))) << v;
    }
}

TEST(RiverRaster, DrawsBresenhamLinesByWidthClassWithBridgeMarks) {
    const Map map = letterMap({"pppp", "pppp", "pppp"}, true,
                              R"([{"a":{"q":0,"r":0},"b":{"q":1,"r":0},"width_class":3,"bridge":true},)"
                              R"({"a":{"q":0,"r":2},"b":{"q":1,"r":2},"width_class":2}])");
    // Ten pixels per world unit; the first edge runs from (8.66, -5) to (8.66, 5) in pixels.
    const auto project = [](Point p) { return Point{p.x * 10, p.y * 10}; };
    // The rectangle starts at y -10 because the first edge begins above y 0; a pixel's row in the
    // buffer is therefore y - rect.y.
    const SDL_Rect rect{0, -10, 40, 50};
    std::vector<std::uint32_t> pixels(40 * 50, 0);
    rasterRivers(map, {-1, -2}, {4, 5}, project, rect, pixels);
    const auto at = [&](int x, int y) { return pixels[(y - rect.y) * rect.w + x]; };
    const std::uint32_t wide = pixelValue({104, 180, 213, 255});
    // x 8.66 rounds to 9, and both end points belong to the line, which makes 11 pixels. The
    // bridge mark replaces the middle one, and the pixels just beyond the ends, at -6 and 6, stay
    // empty.
    for (int y = -5; y <= 5; ++y) {
        EXPECT_EQ(at(9, y), y == 0 ? bridgeMarkPixel : wide) << y;
    }
    EXPECT_EQ(at(9, -6), 0u);
    EXPECT_EQ(at(9, 6), 0u);
    EXPECT_EQ(at(26, 25), pixelValue({93, 165, 198, 255}));  // row 2: (25.98, 25)
    EXPECT_EQ(riverPixel(1), pixelValue({78, 145, 181, 255}));
    // A width class of 0 is drawn in the colour of class 1.
    EXPECT_EQ(riverPixel(0), riverPixel(1));

    // A slanted line: every step moves one pixel, both end points included.
    const Map slanted = letterMap({"pppp", "pppp"}, true, R"([{"a":{"q":0,"r":0},"b":{"q":0,"r":1}}])");
    std::vector<std::uint32_t> line(40 * 50, 0);
    rasterRivers(slanted, {-1, -2}, {4, 5}, project, rect, line);
    // The longer axis has 9 steps, from x 9 to x 0, and the starting pixel makes it 10. A line
    // that doubled a step sideways and downwards would light more.
    int lit = 0;
    for (const std::uint32_t v : line) {
        lit += v != 0;
    }
    // From (8.66, 5) to (0, 10) in pixels: lround gives (9, 5) to (0, 10), 10 pixels.
    EXPECT_EQ(lit, 10);
    EXPECT_NE(line[(5 - rect.y) * rect.w + 9], 0u);
    EXPECT_NE(line[(10 - rect.y) * rect.w + 0], 0u);
}

// Pairs a camera with a name, so that a failure in one of the loops tells which view it came from.
struct OverviewCase {
    const char* name;
    Camera camera;
};

// The source world and a display grid of another size seen through a slightly different camera,
// as the regular grid of a world map is.
class OverviewRasterTest : public ::testing::Test {
protected:
    const Map map = letterMap(mixedRows(24, 16, 7), true);
    const Map grid = letterMap(mixedRows(25, 13, 11), true);

    OverviewSource source(const Camera& camera) const {
        // 25 grid fields at 24/25 of the horizontal scale are exactly as wide as the map's 24, so
        // both wrap at the same place. Vertically the fit is deliberately loose: the map reaches
        // down to y 23.5, the grid only to 19 * 1.19 = 22.61, which leaves a strip at the bottom
        // where the map has a field and the grid has none.
        Camera gridCamera = camera;
        gridCamera.horizontalScale *= 24.0 / 25.0;
        gridCamera.verticalScale *= 1.19;
        return {map, grid, camera, gridCamera, {0, 82, 210, 150}};
    }

    static std::vector<OverviewCase> cameras() {
        const double p = 24 * sqrt3;
        return {
            {"below zoom 2", {-3.3, 60.1, 1.5, 1, 1}},
            {"zoom 2", {-20.25, 70.5, 2, 1, 1}},
            {"zoom 7 with stretch", {-130.4, 40.7, 7, 0.9, 1.2}},
            {"zoom 18", {-400.6, -30.2, 18, 1, 1.3}},
            {"zoom 40 at the seam", {-p * 40 + 90.3, -200.1, 40, 1, 1}},
            {"zoom 3 across the seam", {-p * 3 * 0.5 - 60, 100, 3, 1.73, 1}},
            // Fields 4 pixels apart with upright edges 2 pixels either side of their centres, so
            // the edge right of field (0, 0) lies on the centre of pixel 20 in every row; the
            // camera's position is on the pixel grid, where the raster takes it.
            {"zoom 4 with an edge on pixel centres", {18.5, 100.3, 4, 1 / sqrt3, 1}},
        };
    }
};

TEST_F(OverviewRasterTest, SpansEqualPerPixelLookups) {
    // Also a map that is no world: it neither wraps nor has a grid, so beside it lies background.
    const Map flat = letterMap(mixedRows(24, 16, 7), false);
    for (const OverviewCase& c : cameras()) {
        for (const OverviewSource& s :
             {source(c.camera), OverviewSource{flat, flat, c.camera, c.camera, {0, 82, 210, 150}}}) {
            const std::vector<std::uint32_t> spans = overviewRaster(s);
            const std::vector<std::uint32_t> pixels = overviewRaster(s, std::nullopt, false);
            ASSERT_EQ(spans.size(), pixels.size());
            std::size_t differing = 0;
            for (std::size_t i = 0; i < spans.size(); ++i) {
                differing += spans[i] != pixels[i];
            }
            EXPECT_EQ(differing, 0u) << c.name << (s.map.isWorld() ? "" : ", no world");
        }
    }
}

TEST_F(OverviewRasterTest, LandPixelsShowTheGridTerrainAndWaterTheDetailedMap) {
    std::vector<OverviewCase> views = cameras();
    views.push_back({"zoom 9", {-20.25, 70.5, 9, 1, 1}});
    views.push_back({"zoom 0.3, the world in copies", {-3.3, 120.1, 0.3, 1.1, 1}});
    for (const OverviewCase& c : views) {
        const OverviewSource s = source(c.camera);
        const std::vector<std::uint32_t> pixels = overviewRaster(s);
        int checked = 0;
        std::size_t wrong = 0;
        for (int y = 0; y < s.area.h; ++y) {
            for (int x = 0; x < s.area.w; ++x) {
                // The raster looks the pixel centres up from the camera on the pixel grid.
                const Point screen{x + 0.5, y + 82.5};
                const std::optional<Hex> src = map.canonical(worldToHex(onPixelGrid(c.camera).toWorld(screen)));
                const std::optional<Hex> field =
                    grid.canonical(worldToHex(onPixelGrid(s.gridCamera).toWorld(screen)));
                std::uint32_t expected = backgroundPixel;
                if (src && map.at(*src).terrain == Terrain::Water) {
                    expected = pixelValue(color(Terrain::Water));
                } else if (src && field) {
                    expected = pixelValue(color(fieldLandTerrain(grid, *field)));
                    ++checked;
                } else if (src) {
                    expected = pixelValue(color(displayedTerrain(map.at(*src).terrain)));
                }
                wrong += pixels[y * s.area.w + x] != expected;
            }
        }
        EXPECT_EQ(wrong, 0u) << c.name;
        EXPECT_GT(checked, 100) << c.name;
    }
}

TEST_F(OverviewRasterTest, ScrollReuseEqualsAFullRebuild) {
    for (const OverviewCase& c : cameras()) {
        // The pans cover both directions, a purely vertical move and the extreme of -209, which
        // leaves a single one of the 210 columns to reuse.
        for (const auto& [dx, dy] : std::vector<std::pair<int, int>>{{8, 3}, {-8, -3}, {0, 5}, {-209, 0}}) {
            const std::vector<std::uint32_t> before = overviewRaster(source(c.camera));
            Camera moved = c.camera;
            moved.x += dx;
            moved.y += dy;
            // Mark the old raster so that reused pixels can be told apart from recomputed ones.
            std::vector<std::uint32_t> marked(before.size(), 0x12345678u);
            // Takes the old raster with its camera, then the new camera and the raster's size. The
            // marked raster stands in for the old picture here, so pixels carried over keep the
            // marker.
            const std::optional<OverviewShift> shift = overviewShift(marked, c.camera, moved, 210, 150);
            ASSERT_TRUE(shift) << c.name;
            const std::vector<std::uint32_t> reused = overviewRaster(source(moved), shift);
            const std::vector<std::uint32_t> truth = overviewRaster(source(moved));
            std::size_t computed = 0;
            for (std::size_t i = 0; i < reused.size(); ++i) {
                computed += reused[i] != 0x12345678u;
            }
            // A pan uncovers |dx| columns of 150 pixels and |dy| rows of 210, and their shared
            // corner would otherwise count twice. For (8, 3) that is 1200 + 630 - 24 = 1806
            // pixels; more would mean needless work, fewer would mean stale pixels.
            EXPECT_EQ(computed, 150u * std::abs(dx) + 210u * std::abs(dy) - std::abs(dx * dy)) << c.name;
            // With the real old raster the result is the full rebuild.
            const std::vector<std::uint32_t> shifted =
                overviewRaster(source(moved), overviewShift(before, c.camera, moved, 210, 150));
            EXPECT_EQ(shifted, truth) << c.name << " pan " << dx << "," << dy;
        }
    }
}

// Small worlds and their display grids at a zoom where a field is about 0.9 pixels wide, so that
// pixel centres lie on edges, panned from fractional positions whose sum with the pan is
// rounded: the kept pixels must be those a new raster gives.
TEST(OverviewRasterPan, ReuseEqualsAFullRebuildWithEdgesOnPixelCentres) {
    for (const int width : {5, 6, 7, 10, 11}) {
        const Map world =
            letterMap({std::string(width, 'p'), "ccw" + std::string(width - 3, 'p'), std::string(width, 'p')}, true);
        const Map grid = letterMap(mixedRows(width + 1, 4, 3), true);
        // Positions below 512 whose last bit the sum with the pan loses, or keeps.
        for (const double x : {502.3, std::nextafter(502.3, 512.0), 1023.7, -300.1}) {
            const Camera from{x, 449, 0.5, 0.6 * sqrt3, 1};
            Camera moved = from;
            moved.x += 37;
            moved.y -= 23;
            const auto source = [&](const Camera& camera) {
                Camera gridCamera = camera;
                gridCamera.horizontalScale = gridCamera.verticalScale = sqrt3 / 2;
                return OverviewSource{world, grid, camera, gridCamera, {0, 82, 1010, 734}};
            };
            const std::vector<std::uint32_t> before = overviewRaster(source(from));
            const std::optional<OverviewShift> shift = overviewShift(before, from, moved, 1010, 734);
            ASSERT_TRUE(shift) << width << " at " << x;
            const std::vector<std::uint32_t> reused = overviewRaster(source(moved), shift);
            const std::vector<std::uint32_t> truth = overviewRaster(source(moved));
            std::size_t differing = 0;
            for (std::size_t i = 0; i < truth.size(); ++i) {
                differing += reused[i] != truth[i];
            }
            EXPECT_EQ(differing, 0u) << width << " wide at " << x;
        }
    }
}

TEST_F(OverviewRasterTest, HolesAreFilledWithTheRasterAndNothingElse) {
    for (const OverviewCase& c : cameras()) {
        const OverviewSource s = source(c.camera);
        const std::vector<std::uint32_t> truth = overviewRaster(s);
        // Holes of every length, some at the ends of rows, and a kept marker elsewhere.
        std::vector<std::uint32_t> pixels(truth.size(), 0x12345678u);
        unsigned seed = 1;
        for (std::uint32_t& p : pixels) {
            seed = seed * 1103515245u + 12345u;
            if ((seed >> 16) % 5 < 3) {
                p = overviewHole;
            }
        }
        const std::vector<std::uint32_t> holes = pixels;
        const SDL_Rect region{3, 2, s.area.w - 9, s.area.h - 4};
        fillOverviewHoles(s, pixels, region, 3);
        std::size_t wrong = 0;
        for (int y = 0; y < s.area.h; ++y) {
            for (int x = 0; x < s.area.w; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * s.area.w + x;
                const bool inside =
                    x >= region.x && x < region.x + region.w && y >= region.y && y < region.y + region.h;
                wrong += pixels[i] != (inside && holes[i] == overviewHole ? truth[i] : holes[i]);
            }
        }
        EXPECT_EQ(wrong, 0u) << c.name;
    }
}

TEST_F(OverviewRasterTest, ThreadsGiveTheRasterOfOneThread) {
    // Large enough an area that the raster is split over the threads asked for.
    for (const OverviewCase& c : cameras()) {
        OverviewSource s = source(c.camera);
        s.area = {0, 82, 700, 520};
        const std::vector<std::uint32_t> one = overviewRaster(s, std::nullopt, true, 1);
        // 520 rows divide evenly by 2 and 8 but not by 3, so both equal and unequal shares occur.
        for (const unsigned threads : {2u, 3u, 8u}) {
            EXPECT_EQ(overviewRaster(s, std::nullopt, true, threads), one) << c.name << ", " << threads << " threads";
        }
        // The lookups per pixel are split over threads too and get the same check.
        EXPECT_EQ(overviewRaster(s, std::nullopt, false, 5), overviewRaster(s, std::nullopt, false, 1)) << c.name;
    }
}

TEST_F(OverviewRasterTest, EveryRowIsAlsoCopiedIntoRowsOfAnotherPitch) {
    for (const OverviewCase& c : cameras()) {
        OverviewSource s = source(c.camera);
        s.area = {0, 82, 700, 520};
        const auto w = static_cast<std::size_t>(s.area.w);
        const auto h = static_cast<std::size_t>(s.area.h);
        const std::vector<std::uint32_t> before = overviewRaster(s);
        Camera moved = c.camera;
        moved.x += 8;
        moved.y -= 3;
        OverviewSource after = source(moved);
        // source sets the small area of 210 x 150, so the larger one has to be put back; otherwise
        // the new raster wouldn't match the size of the old one.
        after.area = s.area;
        const std::optional<OverviewShift> shift = overviewShift(before, c.camera, moved, s.area.w, s.area.h);
        ASSERT_TRUE(shift) << c.name;
        // Runs once from scratch and once with the panned raster, because rows that are merely
        // reused have to reach the copy as well.
        for (const std::optional<OverviewShift>& reuse : {std::optional<OverviewShift>{}, shift}) {
            const std::vector<std::uint32_t> truth = overviewRaster(after, reuse);
            for (const unsigned threads : {1u, 4u}) {
                // Five extra pixels at the end of each row hold the marker, which shows whether a
                // row is written past its width.
                const std::size_t stride = w + 5;
                std::vector<std::uint32_t> rows(stride * h, 0x12345678u);
                const PixelRows copy{rows.data(), stride};
                // Starts out empty: paintOverview has to give it the raster's size.
                std::vector<std::uint32_t> pixels;
                paintOverview(after, reuse, pixels, &copy, true, threads);
                EXPECT_EQ(pixels, truth) << c.name;
                std::size_t wrong = 0;
                for (std::size_t y = 0; y < h; ++y) {
                    for (std::size_t x = 0; x < stride; ++x) {
                        wrong += rows[y * stride + x] != (x < w ? truth[y * w + x] : 0x12345678u);
                    }
                }
                EXPECT_EQ(wrong, 0u) << c.name << (reuse ? " after a pan" : "") << ", " << threads << " threads";
            }
        }
    }
}

// A world crossed by rivers almost everywhere: every third forward edge of every field, of all
// width classes, some bridged, so lines overlap and later ones cover earlier ones. A map that
// does not wrap is stored by axial coordinates and leaves out the edges across its sides. The
// edges are listed in shuffled order, so that the order of the list is not the order of rows.
Map riverWorld(int width, int height, bool wraps = true) {
    std::vector<std::string> list;
    unsigned seed = 5;
    // The steps go right, down right and down left. The other three neighbours reach the same
    // edges from their own side, so no edge is listed twice.
    const Hex steps[] = {{1, 0}, {0, 1}, {-1, 1}};
    for (int r = 0; r + 1 < height; ++r) {
        for (int column = 0; column < width; ++column) {
            // Rows of a wrapping map shift by half a field each, so column 0 of row 5 has q -2;
            // without wrapping the column is q itself.
            const Hex a{wraps ? column - r / 2 : column, r};
            for (const Hex step : steps) {
                seed = seed * 1103515245u + 12345u;
                if ((seed >> 16) % 3 != 0) {
                    continue;
                }
                // The neighbour in storage terms, folded back onto the map across the seam.
                const Hex raw{a.q + step.q, a.r + step.r};
                // Adding width before the second modulo keeps the column from going negative. From
                // column 0 of row 0 the step (-1, 1) leads to column -1, which becomes 299 at a
                // width of 300.
                const int c = ((raw.q + raw.r / 2) % width + width) % width;
                if (!wraps && (raw.q < 0 || raw.q >= width)) {
                    continue;
                }
                std::ostringstream edge;
                // Class and bridge come from higher bits of the number that picked the edge: the
                // class is 1 to 3, and about one edge in seven has a bridge.
                edge << R"({"a":{"q":)" << a.q << R"(,"r":)" << a.r << R"(},"b":{"q":)"
                     << (wraps ? c - raw.r / 2 : raw.q) << R"(,"r":)" << raw.r << R"(},"width_class":)"
                     << 1 + (seed >> 20) % 3 << ((seed >> 24) % 7 == 0 ? R"(,"bridge":true})" : "}");
                list.push_back(edge.str());
            }
        }
    }
    // A Fisher-Yates shuffle: each place from the end swaps with a random one at or before it. It
    // goes on with the same seed, so the order is repeatable.
    for (std::size_t i = list.size(); i > 1; --i) {
        seed = seed * 1103515245u + 12345u;
        std::swap(list[i - 1], list[(seed >> 8) % i]);
    }
    std::ostringstream edges;
    edges << '[';
    for (std::size_t i = 0; i < list.size(); ++i) {
        edges << (i > 0 ? "," : "") << list[i];
    }
    edges << ']';
    return letterMap(std::vector<std::string>(height, std::string(width, 'p')), wraps, edges.str());
}

TEST(RiverRaster, ThreadsDrawWhatOneThreadDraws) {
    const Map map = riverWorld(300, 200);
    // With too few edges the work might not be split at all, and the comparison of thread counts
    // would prove nothing.
    ASSERT_GT(map.rivers().size(), 3 * riverEdgesPerThread) << "enough edges to split";
    struct View {
        const char* name;
        Camera camera;
    };
    // The whole world with copies on both sides, and a close view where lines are long.
    const View views[] = {{"whole world", {-300.5, 85, 1.3, 1, 1}}, {"close", {-2000.25, -900.75, 9, 1, 1.2}}};
    const SDL_Rect area{0, 82, 900, 700};
    for (const View& v : views) {
        // The corners of the screen area in world units limit which edges and copies are visited;
        // the area's x is 0, so only y needs its offset.
        const Point lo = v.camera.toWorld({0, double(area.y)});
        const Point hi = v.camera.toWorld({double(area.w), double(area.y + area.h)});
        const auto project = [&](Point p) { return v.camera.toScreen(p); };
        std::vector<std::uint32_t> one(static_cast<std::size_t>(area.w) * area.h, 0);
        rasterRivers(map, lo, hi, project, area, one, 1);
        // Guards against a view that misses the rivers, where empty pictures would agree for any
        // number of threads.
        EXPECT_GT(std::count(one.begin(), one.end(), bridgeMarkPixel), 10) << v.name;
        for (const unsigned threads : {2u, 7u}) {
            std::vector<std::uint32_t> many(one.size(), 0);
            // Where lines cross, the later edge in the list covers the earlier one, so the threads
            // have to preserve the list's order and not just its set of pixels.
            rasterRivers(map, lo, hi, project, area, many, threads);
            EXPECT_EQ(many, one) << v.name << ", " << threads << " threads";
        }
    }
}

TEST(OverviewRivers, TheTableDrawsWhatTheEdgeOrderDrawsOverACopyOfThePictureBelow) {
    struct View {
        const char* name;
        bool wraps;
        Camera camera;
    };
    // The whole world with copies on both sides, a close view where lines are long, a world
    // drawn 35 times side by side, the seam, and a map that does not wrap.
    const View views[] = {{"whole world", true, {-300.5, 85, 1.3, 1, 1}},
                          {"close", true, {-2000.25, -900.75, 9, 1, 1.2}},
                          {"many copies", true, {-13.7, 200.3, 0.05, 1, 1}},
                          {"seam", true, {-300 * sqrt3 * 4 + 450.5, -600.5, 4, 1, 1}},
                          {"no wrap", false, {100.5, 90.25, 1.1, 1.2, 1}}};
    const SDL_Rect area{0, 82, 900, 700};
    const auto w = static_cast<std::size_t>(area.w);
    const auto h = static_cast<std::size_t>(area.h);
    // A picture below whose every pixel differs, so that a pixel not copied shows.
    std::vector<std::uint32_t> below(w * h);
    for (std::size_t i = 0; i < below.size(); ++i) {
        // The raster has 630000 pixels, fewer than 2^24, so the index fits below the top byte and
        // no two values are equal.
        below[i] = 0xFF000000u | static_cast<std::uint32_t>(i);
    }
    for (const bool wraps : {true, false}) {
        Map map = riverWorld(300, 200, wraps);
        const OverviewRivers before(map, 0);
        // Bridges built since, with the map's generation counted on, call for a new table.
        for (std::size_t i = 0; i < map.rivers().size(); i += 97) {
            // A copy rather than a reference, since setBridge changes the list while the edge's
            // ends are still in use.
            const RiverEdge edge = map.rivers()[i];
            map.setBridge(edge.a, edge.b, !edge.bridge);
        }
        // The table goes by the generation it was given and doesn't notice the changed bridges
        // itself. Whoever changes the map has to count the generation on, or the old bridge marks
        // would still be drawn.
        EXPECT_TRUE(before.describes(map, 0));
        EXPECT_FALSE(before.describes(map, 1));
        // One table serves all views and thread counts below, so a draw must not leave anything
        // behind that alters the next one.
        OverviewRivers table(map, 1);
        for (const View& v : views) {
            if (v.wraps != wraps) {
                continue;
            }
            const Point lo = v.camera.toWorld({0, double(area.y)});
            const Point hi = v.camera.toWorld({double(area.w), double(area.y + area.h)});
            std::vector<std::uint32_t> reference = below;
            // The reference draws the edges in list order on one thread over the same picture
            // below.
            rasterRivers(map, lo, hi, [&](Point p) { return v.camera.toScreen(p); }, area, reference, 1);
            EXPECT_GT(std::count(reference.begin(), reference.end(), bridgeMarkPixel), 10) << v.name;
            for (const unsigned threads : {1u, 3u, 8u}) {
                std::vector<std::uint32_t> drawn = below;
                table.draw(map, v.camera, lo, hi, area, drawn, threads);
                EXPECT_EQ(drawn, reference) << v.name << ", " << threads << " threads";

                // Into rows longer than the raster, whose ends stay as they were.
                const std::size_t stride = w + 7;
                std::vector<std::uint32_t> rows(stride * h, 0x12345678u);
                // This form reads the picture below from one buffer and writes it with the rivers
                // into another. Each pixel without a river must therefore be copied, which the
                // unique values below make visible.
                table.draw(map, v.camera, lo, hi, area, below.data(), {rows.data(), stride}, threads);
                std::size_t wrong = 0;
                for (std::size_t y = 0; y < h; ++y) {
                    for (std::size_t x = 0; x < stride; ++x) {
                        wrong += rows[y * stride + x] != (x < w ? reference[y * w + x] : 0x12345678u);
                    }
                }
                EXPECT_EQ(wrong, 0u) << v.name << ", " << threads << " threads";
            }
        }
    }
}

TEST(OverviewRivers, APannedPictureEqualsTheOneDrawnAnew) {
    // Views whose lines cross the powers of two and zero of window and raster as they pan, at
    // fractions of a half and of nothing, and one whose pans are not exact in doubles.
    struct View {
        const char* name;
        Camera camera;
        std::vector<PixelPan> pans;
    };
    const std::vector<PixelPan> walk{{8, 3}, {8, 3}, {-5, 7}, {1, -1}, {-13, -2}, {0, 9}, {30, 0}, {8, 3}};
    const View views[] = {{"whole world", {-300.5, 85, 1.3, 1, 1}, walk},
                          {"far", {-13.7, 200.3, 0.1, 1, 1}, walk},
                          {"near zero", {-60.5, -40, 1.9, 1.2, 1.1}, walk},
                          {"seam", {-300 * sqrt3 * 4 + 450.5, -600.5, 1.5, 1, 1}, walk}};
    const SDL_Rect area{0, 82, 600, 500};
    const auto w = static_cast<std::size_t>(area.w);
    const Map map = riverWorld(300, 200, true);
    OverviewRivers table(map, 0);
    std::uint32_t next = 0xFF000000u;
    for (const View& v : views) {
        Camera camera = v.camera;
        // Every pixel below differs; after a pan the uncovered pixels take new values, the others
        // move with it, as the overview raster does.
        std::vector<std::uint32_t> below(w * static_cast<std::size_t>(area.h));
        for (std::uint32_t& pixel : below) {
            pixel = next++;
        }
        const auto bounds = [&](const Camera& c) {
            return std::pair{c.toWorld({0, double(area.y)}), c.toWorld({double(area.w), double(area.y + area.h)})};
        };
        std::vector<std::uint32_t> kept = below;
        table.draw(map, camera, bounds(camera).first, bounds(camera).second, area, kept);
        for (const PixelPan pan : v.pans) {
            const Camera before = camera;
            camera.x += pan.dx;
            camera.y += pan.dy;
            shiftPixels(below, area.w, area.h, pan);
            for (const SDL_Rect& strip : uncoveredStrips({0, 0, area.w, area.h}, pan)) {
                for (int y = strip.y; y < strip.y + strip.h; ++y) {
                    for (int x = strip.x; x < strip.x + strip.w; ++x) {
                        below[static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)] = next++;
                    }
                }
            }
            const auto [lo, hi] = bounds(camera);
            std::vector<std::uint32_t> fresh = below;
            table.draw(map, camera, lo, hi, area, fresh);
            shiftPixels(kept, area.w, area.h, pan);
            ASSERT_TRUE(table.drawPanned(map, before, camera, lo, hi, area, below, kept, pan)) << v.name;
            ASSERT_EQ(std::mismatch(kept.begin(), kept.end(), fresh.begin()).first - kept.begin(),
                      static_cast<std::ptrdiff_t>(kept.size()))
                << v.name << " after the pan by " << pan.dx << ", " << pan.dy;
        }
    }
    // A pan that the camera's doubles do not add exactly, or another scale, is drawn anew.
    const Camera far{1e17, 0, 0.1, 1, 1};
    std::vector<std::uint32_t> pixels(w * static_cast<std::size_t>(area.h), 0);
    EXPECT_FALSE(table.drawPanned(map, far, {1e17 + 8, 0, 0.1, 1, 1}, {}, {}, area, pixels, pixels, {8, 0}));
    EXPECT_FALSE(table.drawPanned(map, {0, 0, 0.1, 1, 1}, {8, 0, 0.2, 1, 1}, {}, {}, area, pixels, pixels, {8, 0}));
}

TEST(OverviewShift, OnlyWholePixelPansOfAnUnchangedScaleAreReused) {
    const std::vector<std::uint32_t> pixels(20 * 10, 0);
    const Camera base{3.25, 7, 5, 1, 1.5};
    const auto shifted = [&](Camera c) { return overviewShift(pixels, base, c, 20, 10).has_value(); };
    // x moves by 8 and y by 3 pixels, both whole and smaller than the 20 x 10 raster.
    EXPECT_TRUE(shifted({11.25, 10, 5, 1, 1.5}));
    EXPECT_TRUE(shifted({11.25 + 1e-12, 10, 5, 1, 1.5})) << "whole up to rounding";
    EXPECT_FALSE(shifted({11.75, 10, 5, 1, 1.5})) << "half a pixel";
    // After a pan of 20 columns nothing of the old raster is left in view, so there is nothing to
    // reuse.
    EXPECT_FALSE(shifted({23.25, 7, 5, 1, 1.5})) << "a whole raster width";
    EXPECT_FALSE(shifted({3.25, 17, 5, 1, 1.5})) << "a whole raster height";
    EXPECT_FALSE(shifted({3.25, 7, 5.5, 1, 1.5}));
    EXPECT_FALSE(shifted({3.25, 7, 5, 1, 1.25}));
    // 199 pixels can't be a raster of 20 x 10, so it is refused even though the camera hasn't
    // moved.
    EXPECT_FALSE(overviewShift(std::vector<std::uint32_t>(199), base, base, 20, 10));
}

TEST(MinimapRaster, ShowsDetailedWaterAndTheGridsLandTerrain) {
    // The grid is water everywhere except one forest row, so land of the detailed map shows the
    // land terrain voted from the grid's neighbours: forest next to the forest row, else plain.
    const Map map = letterMap({"wwwwpppp", "wwwwpppp", "wwwwpppp", "wwwwpppp"}, true);
    const Map grid = letterMap({"wwwwwwww", "ffffffff", "wwwwwwww", "wwwwwwww"}, true);
    // The grid has the same size as the map here, so a point lies in the same row and column of
    // both.
    const WorldOverview g{8 * sqrt3, map.worldExtent().y, {0, 0, 80, 40}};
    const std::vector<std::uint32_t> pixels = minimapRaster(map, grid, g);
    ASSERT_EQ(pixels.size(), 80u * 40u);
    const auto at = [&](double wx, double wy) {
        const Point m = g.toMini({wx, wy});
        // Truncating gives the pixel that contains the point; this works without an offset because
        // the minimap's rectangle starts at (0, 0).
        return pixels[static_cast<int>(m.y) * 80 + static_cast<int>(m.x)];
    };
    // The grid has forest in this row, yet the pixel is water, because the detailed map alone
    // decides where water is.
    EXPECT_EQ(at(1 * sqrt3, 1.5), pixelValue(color(Terrain::Water)));
    EXPECT_EQ(at(6 * sqrt3, 0), pixelValue(color(Terrain::Forest)));   // grid row 0 touches row 1
    EXPECT_EQ(at(6.5 * sqrt3, 1.5), pixelValue(color(Terrain::Forest)));
    EXPECT_EQ(at(6.5 * sqrt3, 4.5), pixelValue(color(Terrain::Plain)));  // grid row 3 has no land near
}

}  // namespace
}  // namespace zalvek
