#pragma once

#include "Hex.hpp"
#include "raster/PixelFrame.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

// The pieces of the country border mesh: round-capped strokes and dashes that stay in place on
// the map while the view pans.
namespace zalvek {

// Dashes of 8 pixels every 14 pixels.
inline constexpr double borderDashLength = 8;
inline constexpr double borderDashPeriod = 14;

// The outline of a stroke from a to b, apart from its half-width: a capsule when both ends are
// round, else a band with a half-disc at each capped end. Each outline point lies at one end of
// the segment plus the half-width times a unit direction; the directions cost the trigonometry,
// so strokes of one segment in several widths share them.
struct StrokeOutline {
    struct Corner {
        bool atEnd;  // at b, else at a
        Point direction;
    };
    Point a;
    Point b;
    std::array<Corner, 16> corners;
    int count = 0;
};

inline StrokeOutline strokeOutline(Point a, Point b, bool capStart, bool capEnd) {
    constexpr double pi = std::numbers::pi;
    const double angle = std::atan2(b.y - a.y, b.x - a.x);
    StrokeOutline outline{a, b, {}, 0};
    const auto around = [&](bool atEnd, double direction) {
        outline.corners[static_cast<std::size_t>(outline.count++)] = {atEnd, {std::cos(direction), std::sin(direction)}};
    };
    if (capStart && capEnd) {
        for (int k = 0; k < 8; ++k) {
            around(true, angle - pi / 2 + k * pi / 7);
        }
        for (int k = 0; k < 8; ++k) {
            around(false, angle - pi / 2 + k * pi / 7 + pi);
        }
        return outline;
    }
    const Point n{-std::sin(angle), std::cos(angle)};
    const Point back{-n.x, -n.y};
    const auto side = [&](bool atEnd, Point direction) {
        outline.corners[static_cast<std::size_t>(outline.count++)] = {atEnd, direction};
    };
    side(false, n);
    side(true, n);
    if (capEnd) {
        for (int i = 1; i <= 8; ++i) {
            around(true, pi / 2 + angle - i * pi / 8);
        }
    } else {
        side(true, back);
    }
    side(false, back);
    if (capStart) {
        for (int i = 1; i <= 7; ++i) {
            around(false, angle - pi / 2 - i * pi / 8);
        }
    }
    return outline;
}

// Appends the outline with half-width w in one colour to a triangle mesh. Every piece is a fan
// around the segment's midpoint; `placement` puts its points on the screen.
inline void appendStroke(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, const StrokeOutline& outline,
                         double w, SDL_Color color, const VertexPlacement& placement = {}) {
    const int centre = static_cast<int>(vertices.size());
    const Point a = outline.a;
    const Point b = outline.b;
    vertices.push_back({placement({(a.x + b.x) * 0.5, (a.y + b.y) * 0.5}), color, {0, 0}});
    for (int i = 0; i < outline.count; ++i) {
        const StrokeOutline::Corner& corner = outline.corners[static_cast<std::size_t>(i)];
        const Point p = corner.atEnd ? b : a;
        vertices.push_back({placement({p.x + w * corner.direction.x, p.y + w * corner.direction.y}), color, {0, 0}});
    }
    const int count = outline.count;
    // Every second triangle first (see VertexPlacement).
    for (int parity = 0; parity < 2; ++parity) {
        for (int i = parity; i < count; i += 2) {
            indices.insert(indices.end(), {centre, centre + 1 + i, centre + 1 + (i + 1) % count});
        }
    }
}

// The same for a stroke of its own.
inline void appendStroke(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, Point a, Point b,
                         double w, SDL_Color color, bool capStart, bool capEnd,
                         const VertexPlacement& placement = {}) {
    appendStroke(vertices, indices, strokeOutline(a, b, capStart, capEnd), w, color, placement);
}

// Strokes on whole pixels. The software renderer fills a pixel of a triangle when the pixel's
// centre, moved right by a hair and down by far less, lies inside it: that is its top-left rule
// for centres on an edge. So the pixels that triangles of one colour fill together depend only
// on the region they cover together, and any triangles covering the same region fill the same
// pixels. The strokes below cover what the fan of the outline covers, with fewer triangles.
namespace borderStroke {

// A corner of a stroke put on the screen: its vertex position and the whole pixel the
// software renderer cuts that position down to.
struct Corner {
    SDL_FPoint position;
    std::int64_t x;
    std::int64_t y;
};

inline Corner corner(SDL_FPoint position) {
    return {position, static_cast<int>(position.x), static_cast<int>(position.y)};
}

// Twice the signed area of the triangle o, a, b in whole pixels.
inline std::int64_t turn(const Corner& o, const Corner& a, const Corner& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

inline bool samePixel(const Corner& a, const Corner& b) { return a.x == b.x && a.y == b.y; }

// Whether corner `at` lies inside the segment between its neighbours, short of both.
inline bool between(const Corner& before, const Corner& at, const Corner& after) {
    return turn(before, at, after) == 0 &&
           (at.x - before.x) * (after.x - at.x) + (at.y - before.y) * (after.y - at.y) > 0;
}

// Leaves out the corners of the closed outline q[0 .. n - 1] that do not change the region of
// the fan from a centre to each pair of neighbouring corners, and returns how many are left: a
// corner on the pixel of the one before only adds a triangle without area, and the two
// triangles at a corner inside the segment between its neighbours cover the triangle the fan
// has without it.
inline int reduceCorners(std::array<Corner, 16>& q, int n) {
    // Kept corners stay in q[0 .. kept - 1], none of them inside its neighbours' segment.
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        const Corner c = q[static_cast<std::size_t>(i)];
        if (kept > 0 && samePixel(q[static_cast<std::size_t>(kept - 1)], c)) {
            continue;
        }
        while (kept >= 2 && between(q[static_cast<std::size_t>(kept - 2)], q[static_cast<std::size_t>(kept - 1)], c)) {
            --kept;
        }
        q[static_cast<std::size_t>(kept++)] = c;
    }
    // The last corners and the first ones are neighbours too.
    while (kept > 1) {
        const Corner& last = q[static_cast<std::size_t>(kept - 1)];
        if (samePixel(last, q[0]) || (kept > 2 && between(q[static_cast<std::size_t>(kept - 2)], last, q[0]))) {
            --kept;
        } else if (kept > 2 && between(last, q[0], q[1])) {
            std::copy(q.begin() + 1, q.begin() + kept, q.begin());
            --kept;
        } else {
            break;
        }
    }
    return kept;
}

// Whether the outline is a convex polygon, once round, that holds the centre (inside or on its
// edge): then the fan around the centre covers the polygon, as the fan from its first corner
// does.
inline bool convexAround(const Corner& centre, const std::array<Corner, 16>& q, int n) {
    if (n < 3) {
        return false;
    }
    const auto at = [&](int j) -> const Corner& { return q[static_cast<std::size_t>(j % n)]; };
    const bool clockwise = turn(at(0), at(1), at(2)) > 0;
    // Edge directions turn one way at every corner; they pass the row direction once per round.
    int rounds = 0;
    for (int j = 0; j < n; ++j) {
        const std::int64_t bend = turn(at(j), at(j + 1), at(j + 2));
        const std::int64_t fan = turn(centre, at(j), at(j + 1));
        if (bend == 0 || (bend > 0) != clockwise || (fan != 0 && (fan > 0) != clockwise)) {
            return false;
        }
        const std::int64_t before = at(j + 1).y - at(j).y;
        const std::int64_t after = at(j + 2).y - at(j + 1).y;
        rounds += clockwise ? before < 0 && after >= 0 : before > 0 && after <= 0;
    }
    return rounds == 1;
}

}  // namespace borderStroke

// The outline with half-width w in one colour, on the software renderer with its corners on
// whole pixels (`placement.whole`): triangles that fill the same pixels as appendStroke's fan,
// but fewer (see borderStroke), as the corners that fall together or in line once cut to whole
// pixels are left out and a convex outline is fanned from a corner. Each triangle has vertices
// of its own, so that the renderer never takes two of them for a rectangle, which it fills by
// other rules. An outline without caps is meshed by appendStroke: the renderer can take two
// triangles of its fan for a rectangle. Elsewhere it is appendStroke's fan.
inline void appendWholeStroke(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices,
                              const StrokeOutline& outline, double w, SDL_Color color,
                              const VertexPlacement& placement) {
    using namespace borderStroke;
    constexpr int flatCorners = 4;
    if (!placement.whole || outline.count <= flatCorners) {
        appendStroke(vertices, indices, outline, w, color, placement);
        return;
    }
    const Point a = outline.a;
    const Point b = outline.b;
    const Corner centre = corner(placement({(a.x + b.x) * 0.5, (a.y + b.y) * 0.5}));
    std::array<Corner, 16> q;
    for (int i = 0; i < outline.count; ++i) {
        const StrokeOutline::Corner& c = outline.corners[static_cast<std::size_t>(i)];
        const Point p = c.atEnd ? b : a;
        q[static_cast<std::size_t>(i)] = corner(placement({p.x + w * c.direction.x, p.y + w * c.direction.y}));
    }
    const int n = reduceCorners(q, outline.count);
    const auto triangle = [&](const Corner& u, const Corner& v, const Corner& t) {
        if (turn(u, v, t) == 0) {
            return;  // no area, no pixels
        }
        const int first = static_cast<int>(vertices.size());
        vertices.push_back({u.position, color, {0, 0}});
        vertices.push_back({v.position, color, {0, 0}});
        vertices.push_back({t.position, color, {0, 0}});
        indices.insert(indices.end(), {first, first + 1, first + 2});
    };
    if (convexAround(centre, q, n)) {
        for (int j = 1; j + 1 < n; ++j) {
            triangle(q[0], q[static_cast<std::size_t>(j)], q[static_cast<std::size_t>(j + 1)]);
        }
        return;
    }
    // Two corners left: the fan's two triangles are one triangle taken both ways round.
    const int fan = n == 2 ? 1 : n;
    for (int j = 0; j < fan; ++j) {
        triangle(centre, q[static_cast<std::size_t>(j)], q[static_cast<std::size_t>((j + 1) % n)]);
    }
}

// A part of the border mesh: the casings of its segments and their lines, which go over all
// casings.
struct BorderMesh {
    std::vector<SDL_Vertex> casingVertices;
    std::vector<int> casingIndices;
    std::vector<SDL_Vertex> lineVertices;
    std::vector<int> lineIndices;

    void clear() {
        casingVertices.clear();
        casingIndices.clear();
        lineVertices.clear();
        lineIndices.clear();
    }
};

// Calls dash(from, to, capStart, capEnd) for every dash on the segment from a to b, as
// fractions of the segment. A dash keeps the caps of the segment ends it reaches, which join it
// to the neighbouring segments; its ends inside the segment are flat. The pattern is laid out
// from `origin` (the screen position of the world origin), so it moves with the map, not with
// the screen.
template <typename Dash>
void forEachDash(Point a, Point b, Point origin, bool capStart, bool capEnd, Dash&& dash) {
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (length < 1e-9) {
        return;
    }
    const Point u{(b.x - a.x) / length, (b.y - a.y) / length};
    double phase = std::fmod((a.x - origin.x) * u.x + (a.y - origin.y) * u.y, borderDashPeriod);
    if (phase < 0) {
        phase += borderDashPeriod;
    }
    for (double s = -phase; s < length; s += borderDashPeriod) {
        const double from = std::max(s, 0.0) / length;
        const double to = std::min(s + borderDashLength, length) / length;
        if (from < to) {
            dash(from, to, capStart && from <= 0, capEnd && to >= 1);
        }
    }
}

}  // namespace zalvek
