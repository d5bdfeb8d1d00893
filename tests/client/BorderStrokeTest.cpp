/*
 * Checks how border lines are cut into dashes and which triangles are drawn for a stroke. Dashes
 * are compared as numbers, in pixels along their segment, while strokes are drawn on a Canvas and
 * judged by the pixels they light. The last test builds each stroke twice from the same outline,
 * with appendStroke and with appendWholeStroke, and expects identical pixels from fewer triangles.
 * Its random cases come from a fixed seed, so a failure can be repeated.
 */
#include "Canvas.hpp"
#include "drawing/BorderStroke.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace zalvek {
namespace {

// A cap flag is expected only where a dash touches that end of the segment; an end that borders a
// gap stays flat.
struct Dash {
    double from;
    double to;
    bool capStart;
    bool capEnd;

    // Compares the doubles exactly, which works because dashes() rounds them first.
    friend bool operator==(const Dash&, const Dash&) = default;
};

// GoogleTest uses this to print the dashes of a failed comparison.
std::ostream& operator<<(std::ostream& out, const Dash& d) {
    return out << "[" << d.from << ", " << d.to << (d.capStart ? " capped" : "") << (d.capEnd ? " capped" : "")
               << "]";
}

// The dashes in pixels along the segment.
std::vector<Dash> dashes(Point a, Point b, Point origin) {
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    std::vector<Dash> result;
    forEachDash(a, b, origin, true, true, [&](double from, double to, bool capStart, bool capEnd) {
        // The callback gives positions as fractions of the segment, so they are scaled by its
        // length. Rounding to a thousandth of a pixel removes floating-point noise before the
        // exact comparison.
        result.push_back({std::round(from * length * 1000) / 1000, std::round(to * length * 1000) / 1000,
                          capStart, capEnd});
    });
    return result;
}

// The pattern is 8 pixels of dash and 6 of gap. At phase 6 the segment covers 6 to 26 of the
// pattern: 2 pixels remain of the first dash, the next one from 14 to 22 lands at 8 to 16, and the
// end falls in a gap, so it gets no cap.
TEST(BorderDashes, EightPixelsEveryFourteenLaidOutFromTheWorldOrigin) {
    const struct {
        const char* name;
        Point a;
        Point b;
        Point origin;
        std::vector<Dash> expected;
    } cases[] = {
        {"20 pixels at phase 0", {0, 0}, {20, 0}, {0, 0}, {{0, 8, true, false}, {14, 20, false, true}}},
        {"phase 6 cuts the first dash", {6, 0}, {26, 0}, {0, 0}, {{0, 2, true, false}, {8, 16, false, false}}},
        {"downwards, phase 0", {5, 3}, {5, 23}, {5, 3}, {{0, 8, true, false}, {14, 20, false, true}}},
        {"origin right of the start", {0, 0}, {10, 0}, {4, 0}, {{4, 10, false, true}}},
        {"a gap covers the whole segment", {10, 0}, {13, 0}, {0, 0}, {}},
        {"exactly one dash", {0, 0}, {8, 0}, {0, 0}, {{0, 8, true, true}}},
        {"no length", {3, 3}, {3, 3}, {0, 0}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dashes(c.a, c.b, c.origin), c.expected) << c.name;
    }
}

TEST(BorderDashes, StayOnTheMapWhenTheViewPans) {
    // Panning moves segment and origin alike: the dashes keep their place on the segment.
    const Point pan{37.25, -11.5};
    // The segment spans 60 by 80 pixels and is thus exactly 100 long, enough for several dashes in
    // a slanted direction.
    const Point a{3, 4};
    const Point b{63, 84};
    EXPECT_EQ(dashes(a, b, {0, 0}), dashes({a.x + pan.x, a.y + pan.y}, {b.x + pan.x, b.y + pan.y}, pan));
    // Without this check, a layout that ignored the origin would pass the one above.
    EXPECT_NE(dashes(a, b, {0, 0}), dashes(a, b, pan)) << "the screen alone does not fix them";
}

TEST(BorderStroke, CapsRoundTheEndsThatAskForThem) {
    const struct {
        bool capStart;
        bool capEnd;
        int vertices;
    } cases[] = {{true, true, 17}, {false, false, 5}, {true, false, 12}, {false, true, 12}};
    for (const auto& c : cases) {
        Canvas canvas(60, 40);
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        // The line runs through the centres of pixel row 20, and the half-width of 4 makes the
        // band reach from 16.5 to 24.5.
        appendStroke(vertices, indices, {20, 20.5}, {40, 20.5}, 4, {255, 255, 255, 255}, c.capStart, c.capEnd);
        EXPECT_EQ(static_cast<int>(vertices.size()), c.vertices);
        // The first count includes the midpoint, and each other vertex adds one triangle: 17
        // vertices give 16 triangles and 48 indices.
        EXPECT_EQ(indices.size(), 3 * (vertices.size() - 1)) << "a closed fan around the midpoint";
        ASSERT_EQ(SDL_RenderGeometry(canvas.renderer(), nullptr, vertices.data(), static_cast<int>(vertices.size()),
                                     indices.data(), static_cast<int>(indices.size())),
                  0);
        // The probes avoid rows 16 and 24, whose centres lie exactly on the band's edges.
        EXPECT_TRUE(canvas.lit(30, 17) && canvas.lit(30, 23)) << "the band is 8 pixels wide";
        EXPECT_FALSE(canvas.lit(30, 15) || canvas.lit(30, 26));
        // The centre of pixel 17 is 2.5 pixels before the start, within a cap's radius of 4 but
        // outside a flat end. Pixel 42 mirrors this at the other end.
        EXPECT_EQ(canvas.lit(17, 20), c.capStart) << c.capStart << c.capEnd;
        EXPECT_EQ(canvas.lit(42, 20), c.capEnd) << c.capStart << c.capEnd;
        for (const SDL_Vertex& v : vertices) {
            // Round: every vertex lies within the half-width of the segment itself.
            const double beyond = std::max({20.0 - v.position.x, v.position.x - 40.0, 0.0});
            EXPECT_LE(std::hypot(beyond, v.position.y - 20.5), 4.0 + 1e-5);
        }
        // These centres lie 4.5 and 5.5 pixels beyond the ends, out of reach even of a cap.
        EXPECT_FALSE(canvas.lit(15, 20) || canvas.lit(45, 20));
    }
}

// The pixels the software renderer fills for a mesh drawn with blending off.
std::vector<std::uint32_t> drawn(Canvas& canvas, const std::vector<SDL_Vertex>& vertices,
                                 const std::vector<int>& indices) {
    canvas.clear();
    SDL_SetRenderDrawBlendMode(canvas.renderer(), SDL_BLENDMODE_NONE);
    // A mesh without vertices is accepted as drawn and leaves the canvas black.
    EXPECT_TRUE(vertices.empty() ||
                SDL_RenderGeometry(canvas.renderer(), nullptr, vertices.data(), static_cast<int>(vertices.size()),
                                   indices.data(), static_cast<int>(indices.size())) == 0);
    return canvas.pixels({0, 0, canvas.width(), canvas.height()});
}

TEST(BorderStroke, OnWholePixelsFewerTrianglesFillTheSamePixelsAsTheFan) {
    // Short and long segments in every direction from fractional points, the border's two
    // widths and others, every kind of cap, and frames whose origin moves the whole pixels.
    Canvas canvas(48, 48);
    // The generator's sequence is fixed by the C++ standard and used without a library
    // distribution, so every platform tests the same cases. Adding or reordering a draw changes
    // all later ones.
    std::mt19937 random(19);
    const auto unit = [&] { return static_cast<double>(random() % 1000000) / 1000000.0; };
    std::size_t fanTriangles = 0;
    std::size_t wholeTriangles = 0;
    int differing = 0;
    for (int n = 0; n < 6000; ++n) {
        // The digits of n pick length, width and caps, so all 128 combinations recur. For n = 45
        // the length is 4.0, the half-width 2.5, the start flat and the end capped.
        const double length = std::array{0.0, 0.4, 1.0, 1.6, 2.5, 4.0, 9.0, 17.0}[static_cast<std::size_t>(n % 8)];
        const double w = std::array{1.5, 2.5, 0.7, 4.0}[static_cast<std::size_t>(n / 8 % 4)];
        const bool capStart = n / 32 % 2 == 0;
        const bool capEnd = n / 64 % 2 == 0;
        const double angle = unit() * 2 * std::numbers::pi;
        const Point a{14 + unit() * 6, 14 + unit() * 6};
        const Point b{a.x + length * std::cos(angle), a.y + length * std::sin(angle)};
        const VertexPlacement placement{{static_cast<int>(random() % 5) - 2, static_cast<int>(random() % 5) - 2}, true};
        // Both builders get the same outline, so a difference can come only from their triangles.
        const StrokeOutline outline = strokeOutline(a, b, capStart, capEnd);
        const SDL_Color color{255, 255, 255, 255};
        std::vector<SDL_Vertex> fanVertices;
        std::vector<int> fanIndices;
        appendStroke(fanVertices, fanIndices, outline, w, color, placement);
        std::vector<SDL_Vertex> wholeVertices;
        std::vector<int> wholeIndices;
        appendWholeStroke(wholeVertices, wholeIndices, outline, w, color, placement);
        // Every mismatch is counted, but only the first five are described.
        if (drawn(canvas, fanVertices, fanIndices) != drawn(canvas, wholeVertices, wholeIndices) && ++differing <= 5) {
            ADD_FAILURE() << "from (" << a.x << ", " << a.y << ") to (" << b.x << ", " << b.y << "), half-width " << w
                          << ", caps " << capStart << capEnd;
        }
        fanTriangles += fanIndices.size() / 3;
        wholeTriangles += wholeIndices.size() / 3;
    }
    EXPECT_EQ(differing, 0);
    // The whole-pixel meshes must need less than three fifths of the fan's triangles: under 600
    // where the fan takes 1000.
    EXPECT_LT(wholeTriangles * 5, fanTriangles * 3);
}

}  // namespace
}  // namespace zalvek
