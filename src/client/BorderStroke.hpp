#pragma once

#include "Hex.hpp"
#include "PixelFrame.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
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
