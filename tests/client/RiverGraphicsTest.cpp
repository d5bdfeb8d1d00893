#include "Canvas.hpp"
#include "drawing/RiverGraphics.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

namespace zalvek {
namespace {

// World points of hexagon corners drawn 40 pixels per world unit, shifted into the canvas.
Point screenOf(Point world) { return {world.x * 40 + 100, world.y * 40 + 100}; }

void addCorners(RiverGraphics& rivers, Point a, Point b, double width, bool bridge = false, std::size_t source = 0) {
    rivers.add(a, b, screenOf(a), screenOf(b), width, bridge, source);
}

void expectAt(Point actual, Point expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

// The corners of field (0, 0): 0 on top, counting clockwise.
const std::array<Point, 6> field = corners(Hex{0, 0});
// The corner shared by fields (0, 0), (1, 0) and (1, -1), and the far ends of its three edges.
const Point junction = field[1];
const std::array<Point, 3> junctionEnds{field[0], field[2], corners(Hex{1, 0})[0]};

TEST(RiverGraphicsScene, OneSegmentIsOneOpenPathOfNinePoints) {
    RiverGraphics rivers;
    addCorners(rivers, field[1], field[2], 5);
    const auto& scene = rivers.geometry();
    ASSERT_EQ(scene.paths.size(), 1u);
    const auto& path = scene.paths[0];
    ASSERT_EQ(path.points.size(), 9u);
    ASSERT_EQ(path.widths.size(), 9u);
    EXPECT_EQ(path.edges.size(), 8u);
    expectAt(path.points.front(), screenOf(field[1]));
    expectAt(path.points.back(), screenOf(field[2]));
    EXPECT_DOUBLE_EQ(path.widths.front(), 5);
    EXPECT_DOUBLE_EQ(path.widths.back(), 5);
    // The placement of a straight segment is its midpoint, its tangent the segment itself.
    ASSERT_EQ(scene.placements.size(), 1u);
    expectAt(scene.placements[0].center,
             {(screenOf(field[1]).x + screenOf(field[2]).x) / 2, (screenOf(field[1]).y + screenOf(field[2]).y) / 2});
    expectAt(scene.placements[0].tangent, {0, 40});
}

// Caps are twelve-corner discs in the water mesh besides the two vertices per path point.
std::size_t waterCaps(const RiverGraphics& rivers) {
    std::size_t stripVertices = 0;
    for (const auto& path : rivers.geometry().paths) {
        stripVertices += 2 * path.points.size();
    }
    const std::size_t vertices = rivers.layers(10).water.vertices.size();
    EXPECT_EQ((vertices - stripVertices) % 12, 0u);
    return (vertices - stripVertices) / 12;
}

TEST(RiverGraphicsScene, JunctionSplitsIntoPathsFromItsNode) {
    RiverGraphics rivers;
    for (const Point& end : junctionEnds) {
        addCorners(rivers, junction, end, 4);
    }
    const auto& paths = rivers.geometry().paths;
    ASSERT_EQ(paths.size(), 3u);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        EXPECT_EQ(paths[i].points.size(), 9u);
        expectAt(paths[i].points.front(), screenOf(junction));
        expectAt(paths[i].points.back(), screenOf(junctionEnds[i]));
    }
    EXPECT_EQ(waterCaps(rivers), 4u);  // the junction and the three free ends
}

// Segments added again give the junction more edges than a hexagon corner has; they are
// followed in the order they came, through the far corners that now have two, and the widest
// sizes the junction.
TEST(RiverGraphicsScene, RepeatedSegmentsAddEdgesBeyondThreeInOrder) {
    RiverGraphics rivers;
    const std::array<double, 5> widths{4, 3, 2, 9, 5};
    for (std::size_t i = 0; i < widths.size(); ++i) {
        addCorners(rivers, junction, junctionEnds[i % junctionEnds.size()], widths[i]);
    }
    const auto& paths = rivers.geometry().paths;
    ASSERT_EQ(paths.size(), 3u);
    const std::array<std::array<std::size_t, 2>, 3> ends{{{0, 3}, {1, 4}, {2, 2}}};  // first and last edge
    const std::array<double, 3> lastWidths{9, 9, 2};
    for (std::size_t i = 0; i < paths.size(); ++i) {
        EXPECT_EQ(paths[i].edges.front(), ends[i][0]) << i;
        EXPECT_EQ(paths[i].edges.back(), ends[i][1]) << i;
        expectAt(paths[i].points.front(), screenOf(junction));
        EXPECT_DOUBLE_EQ(paths[i].widths.front(), 9) << i;
        EXPECT_DOUBLE_EQ(paths[i].widths.back(), lastWidths[i]) << i;
    }
}

TEST(RiverGraphicsScene, ChainThroughCornersTapersBetweenItsWidths) {
    RiverGraphics rivers;
    addCorners(rivers, field[0], field[1], 2);
    addCorners(rivers, field[2], field[1], 6);  // stored the other way round, still joined
    const auto& paths = rivers.geometry().paths;
    ASSERT_EQ(paths.size(), 1u);
    const auto& path = paths[0];
    ASSERT_EQ(path.points.size(), 17u);  // 5 control points: 4 segments of 4 samples, plus the end
    expectAt(path.points.front(), screenOf(field[0]));
    expectAt(path.points.back(), screenOf(field[2]));
    EXPECT_DOUBLE_EQ(path.widths[8], 4);  // the shared corner takes the mean width
    EXPECT_DOUBLE_EQ(path.widths.back(), 6);
    EXPECT_EQ(path.edges.front(), 0u);
    EXPECT_EQ(path.edges.back(), 1u);
    EXPECT_EQ(waterCaps(rivers), 2u);
}

TEST(RiverGraphicsScene, RingIsOneClosedPathWithoutCaps) {
    RiverGraphics rivers;
    addCorners(rivers, field[0], field[2], 3);
    addCorners(rivers, field[2], field[4], 3);
    addCorners(rivers, field[4], field[0], 3);
    const auto& paths = rivers.geometry().paths;
    ASSERT_EQ(paths.size(), 1u);
    const auto& path = paths[0];
    EXPECT_EQ(path.points.size(), 25u);  // 6 control points, each the start of 4 samples, plus the end
    expectAt(path.points.back(), path.points.front());
    // Nothing is anchored on a ring: the corners are smoothed inwards.
    EXPECT_GT(std::hypot(path.points.front().x - screenOf(field[0]).x, path.points.front().y - screenOf(field[0]).y),
              1.0);
    EXPECT_EQ(waterCaps(rivers), 0u);
}

TEST(RiverGraphicsScene, AddAfterGeometryIsIncludedNextTime) {
    RiverGraphics rivers;
    addCorners(rivers, field[0], field[1], 3);
    ASSERT_EQ(rivers.geometry().paths.size(), 1u);
    addCorners(rivers, field[3], field[4], 3);
    EXPECT_EQ(rivers.geometry().paths.size(), 2u);
}

TEST(RiverGraphicsHit, ToleranceIsLooseForPickingAndTightForNaming) {
    struct Case {
        double width;
        double offset;  // pixels beside the river
        bool precise;
        bool found;
    };
    const std::array<Case, 8> cases{{
        {1.2, 11.5, false, true},   // a thin river is found within 12 pixels
        {1.2, 12.5, false, false},
        {20, 19.5, false, true},    // a wide one within 0.7 of its width plus 6
        {20, 20.5, false, false},
        {1.2, 2.5, true, true},     // half the width plus 2
        {1.2, 2.7, true, false},
        {20, 11.5, true, true},
        {20, 12.5, true, false},
    }};
    for (const Case& c : cases) {
        RiverGraphics rivers;
        // A horizontal river from (100, 100) to (300, 100) on the screen.
        rivers.add({0, 0}, {sqrt3, 0}, {100, 100}, {300, 100}, c.width, false, 7);
        const std::optional<RiverGraphics::Choice> hit = rivers.hit({200, 100 + c.offset}, c.precise);
        ASSERT_EQ(hit.has_value(), c.found) << c.width << " " << c.offset << " " << c.precise;
        if (hit) {
            EXPECT_EQ(hit->source, 7u);
            EXPECT_DOUBLE_EQ(hit->width, c.width);
        }
    }
}

TEST(RiverGraphicsHit, NearestSegmentWins) {
    RiverGraphics rivers;
    rivers.add({0, 0}, {sqrt3, 0}, {100, 100}, {300, 100}, 2, false, 1);
    rivers.add({0, 4}, {sqrt3, 4}, {100, 110}, {300, 110}, 2, false, 2);
    EXPECT_EQ(rivers.hit({200, 104}, false)->source, 1u);
    EXPECT_EQ(rivers.hit({200, 106}, false)->source, 2u);
}

TEST(RiverGraphicsHit, BridgeGlyphHitsWithFourPixelsToSpare) {
    // A vertical river: the bridge runs across it, horizontally.
    RiverGraphics rivers;
    rivers.add({0, 0}, {0, 4}, {100, 50}, {100, 150}, 10, true, 3, 9);
    rivers.add({4, 0}, {4, 4}, {300, 50}, {300, 150}, 10, false, 4);
    const double scale = 18;
    const double halfLength = (10 + 0.55 * scale) / 2;
    const double halfWidth = 0.11 * scale;
    struct Case {
        Point cursor;
        bool found;
    };
    const std::array<Case, 6> cases{{
        {{100, 100}, true},
        {{100 + halfLength + 3.9, 100}, true},
        {{100 - halfLength - 4.1, 100}, false},
        {{100, 100 + halfWidth + 3.9}, true},
        {{100, 100 - halfWidth - 4.1}, false},
        {{300, 100}, false},  // no bridge on that river
    }};
    for (const Case& c : cases) {
        const std::optional<RiverGraphics::Choice> hit = rivers.hitBridge(c.cursor, scale);
        ASSERT_EQ(hit.has_value(), c.found) << c.cursor.x << " " << c.cursor.y;
        if (hit) {
            EXPECT_EQ(hit->source, 3u);
            expectAt(hit->center, {100, 100});
        }
    }
    ASSERT_TRUE(rivers.bridgeCenter(9));
    expectAt(*rivers.bridgeCenter(9), {100, 100});
    EXPECT_FALSE(rivers.bridgeCenter(3));  // found by its id, not its source
    EXPECT_FALSE(rivers.bridgeCenter(4));
}

TEST(RiverGraphicsDraw, EmptyMeshesLeaveTheRendererAlone) {
    EXPECT_NO_THROW(RiverGraphics().draw(nullptr, 10));
    EXPECT_NO_THROW(RiverGraphics::Mesh().draw(nullptr));
    // A mesh with triangles does call SDL, which refuses the missing renderer.
    RiverGraphics::Mesh mesh;
    mesh.disc({5, 5}, 3, RiverGraphics::waterColor);
    EXPECT_THROW(mesh.draw(nullptr), std::runtime_error);
}

// Far out a segment spans a few pixels; samples closer than a pixel give no triangles.
TEST(RiverGraphicsDraw, SubPixelSamplesAreLeftOutButTheEndsStay) {
    RiverGraphics rivers;
    rivers.add({0, 0}, {sqrt3, 0}, {100, 100}, {104, 100}, 2, false, 0);
    ASSERT_EQ(rivers.geometry().paths[0].points.size(), 9u);
    const std::vector<SDL_Vertex> water = rivers.layers(10).water.vertices;
    const std::size_t caps = 2 * 12;
    ASSERT_GE(water.size(), caps + 4);
    EXPECT_LE(water.size(), caps + 2 * 5) << "samples at least a pixel apart";
    const auto middle = [&](std::size_t i) {
        return Point{(water[i].position.x + water[i + 1].position.x) / 2.0,
                     (water[i].position.y + water[i + 1].position.y) / 2.0};
    };
    const std::size_t stripEnd = water.size() - caps;
    expectAt(middle(0), {100, 100});
    expectAt(middle(stripEnd - 2), {104, 100});
}

TEST(RiverGraphicsDraw, RibbonHasBankWaterHighlightCapsAndBridge) {
    Canvas canvas(200, 110);
    RiverGraphics rivers;
    // A horizontal river 20 pixels wide with a bridge; the scale makes a wide deck.
    rivers.add({0, 0}, {sqrt3, 0}, {20, 50}, {180, 50}, 20, true, 0);
    rivers.draw(canvas.renderer(), 60);
    struct Case {
        int x, y;
        SDL_Color color;
    };
    // Pixels away from the edges of the shapes, where rasterisation rules could decide.
    const std::array<Case, 8> cases{{
        {60, 50, RiverGraphics::highlightColor},  // the highlight lies a little above the middle
        {60, 57, RiverGraphics::waterColor},
        {60, 62, RiverGraphics::bankColor},
        {60, 66, {0, 0, 0, 255}},
        {11, 50, RiverGraphics::waterColor},  // the end cap rounds the ribbon beyond its end
        {96, 45, RiverGraphics::deckColor},   // the deck spans the river at its middle
        {100, 22, RiverGraphics::abutmentColor},
        {100, 78, RiverGraphics::shadowColor},  // the shadow falls down and right
    }};
    for (const Case& c : cases) {
        EXPECT_EQ(canvas.pixel(c.x, c.y), rgb(c.color)) << c.x << "," << c.y;
    }
}

}  // namespace
}  // namespace zalvek
