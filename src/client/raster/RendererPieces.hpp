#pragma once

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <vector>

// How SDL's software renderer walks a batch of SDL_RenderGeometry: which pairs of triangles it
// fills as upright rectangles and which it draws as triangles.
namespace zalvek {

// Whether the software renderer takes triangle `current` with the triangle before it, with
// which it shares exactly two vertices, for an upright rectangle, and the corners of that
// rectangle (top left, bottom right) as it picks them. Its test looks at the corners of
// `current` only and lets the earlier triangle's third corner lie on either free corner, so a
// degenerate triangle next to a real one can pass.
struct RectanglePair {
    bool taken = false;
    SDL_FPoint topLeft{};
    SDL_FPoint bottomRight{};
};

inline RectanglePair rectanglePair(const std::vector<SDL_Vertex>& vertices, const std::array<int, 3>& before,
                                   const std::array<int, 3>& current) {
    int shared = 0;
    for (const int k : before) {
        shared += std::find(current.begin(), current.end(), k) != current.end();
    }
    if (shared != 2) {
        return {};
    }
    const auto at = [&](int k) { return vertices[static_cast<std::size_t>(k)].position; };
    const SDL_FPoint p0 = at(current[0]);
    const SDL_FPoint p1 = at(current[1]);
    const SDL_FPoint p2 = at(current[2]);
    int a = 0;
    if (p0.x <= p1.x && p0.y <= p1.y) {
        a = p0.x <= p2.x && p0.y <= p2.y ? current[0] : current[2];
    } else {
        a = p1.x <= p2.x && p1.y <= p2.y ? current[1] : current[2];
    }
    int b = 0;
    if (p0.x >= p1.x && p0.y >= p1.y) {
        b = p0.x >= p2.x && p0.y >= p2.y ? current[0] : current[2];
    } else {
        b = p1.x >= p2.x && p1.y >= p2.y ? current[1] : current[2];
    }
    const auto other = [&](const std::array<int, 3>& triangle) {
        return triangle[0] != a && triangle[0] != b   ? triangle[0]
               : triangle[1] != a && triangle[1] != b ? triangle[1]
                                                      : triangle[2];
    };
    const SDL_FPoint topLeft = at(a);
    const SDL_FPoint bottomRight = at(b);
    const auto corner = [&](SDL_FPoint c) {
        return (topLeft.x == c.x && bottomRight.y == c.y) || (topLeft.y == c.y && bottomRight.x == c.x);
    };
    if (!corner(at(other(current))) || !corner(at(other(before)))) {
        return {};
    }
    const auto same = [&](int k) {
        const SDL_Color c = vertices[static_cast<std::size_t>(k)].color;
        const SDL_Color d = vertices[static_cast<std::size_t>(current[0])].color;
        return c.r == d.r && c.g == d.g && c.b == d.b && c.a == d.a;
    };
    if (!same(a) || !same(b) || !same(other(current)) || !same(other(before))) {
        return {};
    }
    return {true, topLeft, bottomRight};
}

// One step of the software renderer's walk over a batch: it pairs each triangle with the one
// before, and a pair taken for a rectangle is filled as a rectangle, after which the next
// triangle starts a new pair. `triangle` is a position in `indices` (one per three): the
// triangle drawn as a triangle, or the second of the pair filled as `rectangle`.
struct RendererPiece {
    std::size_t triangle = 0;
    RectanglePair rectangle;
};

// Calls visit(piece) for the batch's pieces in the renderer's order.
template <typename Visit>
void walkRendererPieces(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices, Visit&& visit) {
    std::optional<std::size_t> before;
    const auto triangle = [&](std::size_t t) { return std::array<int, 3>{indices[t], indices[t + 1], indices[t + 2]}; };
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        if (!before) {
            before = t;
            continue;
        }
        // Only a triangle sharing two corners with the one before can close a rectangle; the
        // count is rectanglePair's, spared the full test for every other pair.
        int shared = 0;
        for (std::size_t k = *before; k < *before + 3; ++k) {
            shared += indices[k] == indices[t] || indices[k] == indices[t + 1] || indices[k] == indices[t + 2];
        }
        const RectanglePair pair =
            shared == 2 ? rectanglePair(vertices, triangle(*before), triangle(t)) : RectanglePair{};
        if (pair.taken) {
            visit(RendererPiece{t, pair});
            before.reset();
            continue;
        }
        visit(RendererPiece{*before, {}});
        before = t;
    }
    if (before) {
        visit(RendererPiece{*before, {}});
    }
}

// The triangles (as positions in `indices`) that the software renderer draws as triangles, in
// order (see walkRendererPieces). Nothing when one of its rectangles has an area, which this raster
// does not draw; a rectangle without area draws nothing, so its two triangles are simply left out.
inline std::optional<std::vector<std::size_t>> rendererTriangles(const std::vector<SDL_Vertex>& vertices,
                                                                 const std::vector<int>& indices) {
    std::vector<std::size_t> drawn;
    drawn.reserve(indices.size() / 3);
    bool refused = false;
    walkRendererPieces(vertices, indices, [&](const RendererPiece& piece) {
        if (!piece.rectangle.taken) {
            drawn.push_back(piece.triangle);
        } else if (piece.rectangle.bottomRight.x - piece.rectangle.topLeft.x != 0 &&
                   piece.rectangle.bottomRight.y - piece.rectangle.topLeft.y != 0) {
            refused = true;
        }
    });
    if (refused) {
        return std::nullopt;
    }
    return drawn;
}

}  // namespace zalvek
