#pragma once

#include <SDL.h>

#include <algorithm>
#include <array>
#include <optional>

// A triangle of SDL_RenderGeometry set up for drawing on the CPU as SDL's software renderer
// draws it: corners truncated to whole pixels, edge functions in half-pixel units with the
// top-left rule, texel corners on the texture.
namespace zalvek {

// One triangle set up once for every band of rows that draws it.
struct RasterTriangle {
    SDL_Rect bounds;            // the pixels whose centres can lie inside
    std::array<int, 3> edge;    // edge function values at the centre of pixel (0, 0)
    std::array<int, 3> stepX;   // their change per pixel to the right
    std::array<int, 3> stepY;   // and per pixel down
    std::array<int, 3> bias;    // 0 where the top-left rule takes a centre on the edge, else -1
    int area;                   // edge functions sum to this inside
    std::array<int, 3> texelX;  // texel corners
    std::array<int, 3> texelY;
};

namespace triangleRaster {

// Half-pixel units, as the renderer uses them.
inline constexpr int fractionBits = 1;

inline int cross(SDL_Point a, SDL_Point b, int cx, int cy) {
    return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

// Whether an edge from a to b takes the pixel centres that lie exactly on it.
inline bool topLeft(SDL_Point a, SDL_Point b, bool clockwise) {
    if (clockwise) {
        return (a.y == b.y && a.x < b.x) || b.y < a.y;
    }
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

}  // namespace triangleRaster

// The pixel centres of a triangle with corners d, in half-pixel units: its bounds, area and
// edges, or nothing when it covers no area. Texel corners are left at 0.
inline std::optional<RasterTriangle> rasterEdges(const std::array<SDL_Point, 3>& d) {
    using namespace triangleRaster;
    const int area = cross(d[0], d[1], d[2].x, d[2].y);
    std::optional<RasterTriangle> triangle;
    if (area == 0) {
        return triangle;
    }
    // Set up where it is returned: a copy of the fields just written would wait for them.
    RasterTriangle& t = triangle.emplace();
    const int minX = std::min({d[0].x, d[1].x, d[2].x});
    const int maxX = std::max({d[0].x, d[1].x, d[2].x});
    const int minY = std::min({d[0].y, d[1].y, d[2].y});
    const int maxY = std::max({d[0].y, d[1].y, d[2].y});
    t.bounds = {minX >> fractionBits, minY >> fractionBits, (maxX - minX) >> fractionBits,
                (maxY - minY) >> fractionBits};
    const bool clockwise = area > 0;
    const int sign = clockwise ? 1 : -1;
    t.area = area * sign;
    constexpr int centre = (1 << fractionBits) / 2;
    const std::array<std::array<int, 2>, 3> edges{{{1, 2}, {2, 0}, {0, 1}}};
    for (int i = 0; i < 3; ++i) {
        const SDL_Point a = d[edges[i][0]];
        const SDL_Point b = d[edges[i][1]];
        t.edge[i] = sign * cross(a, b, centre, centre);
        t.stepX[i] = sign * ((a.y - b.y) << fractionBits);
        t.stepY[i] = sign * ((b.x - a.x) << fractionBits);
        t.bias[i] = topLeft(a, b, clockwise) ? 0 : -1;
    }
    return triangle;
}

// The screen corners of three vertices in half-pixel units, truncated to whole pixels first as
// the renderer queues them.
inline std::array<SDL_Point, 3> rasterCorners(const SDL_Vertex& v0, const SDL_Vertex& v1, const SDL_Vertex& v2) {
    using namespace triangleRaster;
    const auto corner = [](const SDL_Vertex& v) {
        return SDL_Point{static_cast<int>(v.position.x) << fractionBits,
                         static_cast<int>(v.position.y) << fractionBits};
    };
    return {corner(v0), corner(v1), corner(v2)};
}

// The triangle of three vertices on a texture of the given size, or nothing when it covers no
// area. Screen corners are truncated to whole pixels and texel corners to whole texels in
// single precision, as the renderer queues them; texel corners on the far side of their box
// move in by one, as the renderer's interpolation reaches them inclusively.
inline std::optional<RasterTriangle> rasterTriangle(const SDL_Vertex& v0, const SDL_Vertex& v1, const SDL_Vertex& v2,
                                                    int textureWidth, int textureHeight) {
    std::optional<RasterTriangle> t = rasterEdges(rasterCorners(v0, v1, v2));
    if (!t) {
        return std::nullopt;
    }
    const std::array<const SDL_Vertex*, 3> v{&v0, &v1, &v2};
    std::array<SDL_Point, 3> s;
    for (int i = 0; i < 3; ++i) {
        s[i] = {static_cast<int>(v[i]->tex_coord.x * static_cast<float>(textureWidth)),
                static_cast<int>(v[i]->tex_coord.y * static_cast<float>(textureHeight))};
    }
    const int texelRight = std::max({s[0].x, s[1].x, s[2].x});
    const int texelBottom = std::max({s[0].y, s[1].y, s[2].y});
    const bool wide = texelRight > std::min({s[0].x, s[1].x, s[2].x});
    const bool tall = texelBottom > std::min({s[0].y, s[1].y, s[2].y});
    // Kept on the texture, which leaves texture coordinates within 0 .. 1 as they are.
    for (int i = 0; i < 3; ++i) {
        t->texelX[i] = std::clamp(s[i].x - (wide && s[i].x == texelRight ? 1 : 0), 0, textureWidth - 1);
        t->texelY[i] = std::clamp(s[i].y - (tall && s[i].y == texelBottom ? 1 : 0), 0, textureHeight - 1);
    }
    return t;
}

}  // namespace zalvek
