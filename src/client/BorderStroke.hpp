#pragma once

#include "Hex.hpp"
#include "PixelFrame.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

// The pieces of the country border mesh: round-capped strokes and dashes that stay in place on
// the map while the view pans.
namespace zalvek {

// Dashes of 8 pixels every 14 pixels.
inline constexpr double borderDashLength = 8;
inline constexpr double borderDashPeriod = 14;

// Appends a stroke of half-width w from a to b in one colour to a triangle mesh: a capsule when
// both ends are round, else a band with a half-disc at each capped end. Every piece is a fan
// around the segment's midpoint; `placement` puts its points on the screen.
inline void appendStroke(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, Point a, Point b,
                         double w, SDL_Color color, bool capStart, bool capEnd,
                         const VertexPlacement& placement = {}) {
    constexpr double pi = std::numbers::pi;
    const double angle = std::atan2(b.y - a.y, b.x - a.x);
    const int centre = static_cast<int>(vertices.size());
    const auto push = [&](Point p) {
        vertices.push_back({placement(p), color, {0, 0}});
    };
    const auto around = [&](Point p, double direction) {
        push({p.x + w * std::cos(direction), p.y + w * std::sin(direction)});
    };
    push({(a.x + b.x) * 0.5, (a.y + b.y) * 0.5});
    if (capStart && capEnd) {
        for (int k = 0; k < 8; ++k) {
            around(b, angle - pi / 2 + k * pi / 7);
        }
        for (int k = 0; k < 8; ++k) {
            around(a, angle - pi / 2 + k * pi / 7 + pi);
        }
    } else {
        const Point n{-std::sin(angle) * w, std::cos(angle) * w};
        push({a.x + n.x, a.y + n.y});
        push({b.x + n.x, b.y + n.y});
        if (capEnd) {
            for (int i = 1; i <= 8; ++i) {
                around(b, pi / 2 + angle - i * pi / 8);
            }
        } else {
            push({b.x - n.x, b.y - n.y});
        }
        push({a.x - n.x, a.y - n.y});
        if (capStart) {
            for (int i = 1; i <= 7; ++i) {
                around(a, angle - pi / 2 - i * pi / 8);
            }
        }
    }
    const int count = static_cast<int>(vertices.size()) - centre - 1;
    // Every second triangle first (see VertexPlacement).
    for (int parity = 0; parity < 2; ++parity) {
        for (int i = parity; i < count; i += 2) {
            indices.insert(indices.end(), {centre, centre + 1 + i, centre + 1 + (i + 1) % count});
        }
    }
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
