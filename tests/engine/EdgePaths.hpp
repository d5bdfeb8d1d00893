#pragma once

#include "Hex.hpp"

#include <array>
#include <utility>
#include <vector>

// Walking along hexagon edges from vertex to vertex, to lay out river courses in test maps.
namespace zalvek::testing {

// A vertex of the hexagon grid: the top corner or the bottom corner of a field.
struct Vertex {
    Hex field;
    bool top;
};

// One of the three edges that meet at a vertex: the vertex at its other end, the two fields
// on either side, and its direction (y grows downwards).
struct Arm {
    Vertex to;
    Hex a;
    Hex b;
    Point direction;
};

// A top corner's arms run up, down-right and down-left; a bottom corner's down, up-right and
// up-left, in that order.
inline std::array<Arm, 3> arms(Vertex v) {
    const int q = v.field.q;
    const int r = v.field.r;
    constexpr double half = 0.8660254037844386;
    if (v.top) {
        return {{{{{q + 1, r - 2}, false}, {q, r - 1}, {q + 1, r - 1}, {0, -1}},
                 {{{q + 1, r - 1}, false}, {q, r}, {q + 1, r - 1}, {half, 0.5}},
                 {{{q, r - 1}, false}, {q, r}, {q, r - 1}, {-half, 0.5}}}};
    }
    return {{{{{q - 1, r + 2}, true}, {q - 1, r + 1}, {q, r + 1}, {0, 1}},
             {{{q, r + 1}, true}, {q, r}, {q, r + 1}, {half, -0.5}},
             {{{q - 1, r + 1}, true}, {q, r}, {q - 1, r + 1}, {-half, -0.5}}}};
}

// The three fields meeting at a vertex.
inline std::array<Hex, 3> around(Vertex v) {
    const int q = v.field.q;
    const int r = v.field.r;
    if (v.top) {
        return {{{q, r}, {q, r - 1}, {q + 1, r - 1}}};
    }
    return {{{q, r}, {q - 1, r + 1}, {q, r + 1}}};
}

// The edges passed when leaving start through the given arm numbers, one after the other.
inline std::vector<std::pair<Hex, Hex>> edgePath(Vertex start, const std::vector<int>& moves) {
    std::vector<std::pair<Hex, Hex>> edges;
    Vertex v = start;
    for (const int move : moves) {
        const Arm arm = arms(v)[move];
        edges.emplace_back(arm.a, arm.b);
        v = arm.to;
    }
    return edges;
}

}  // namespace zalvek::testing
