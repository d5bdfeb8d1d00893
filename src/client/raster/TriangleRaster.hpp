#pragma once

#include "WorkerThreads.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

// Textured triangles drawn on the CPU into a buffer of 32-bit ARGB words, pixel for pixel as
// SDL's software renderer draws them with SDL_RenderGeometry: corners truncated to whole pixels,
// pixel centres tested against edge functions in half-pixel units with the top-left rule, the
// nearest texel by exact barycentric interpolation, blended over the buffer. The renderer does
// this on one thread with two 64-bit divisions per pixel; here rows are split over threads and
// the divisions are replaced by stepping the quotient along the row.
namespace zalvek {

// Pixels of a texture in memory: ARGB words, row-major, `width` per row.
struct TexturePixels {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
};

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
        return SDL_Point{static_cast<int>(v.position.x) << fractionBits, static_cast<int>(v.position.y) << fractionBits};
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

// Integer division rounding down and up, for either sign.
inline std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return q - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

inline std::int64_t ceilDiv(std::int64_t a, std::int64_t b) {
    return -floorDiv(-a, b);
}

// A quotient rounded down and its remainder, which lies in 0 .. divisor - 1.
struct FloorQuotient {
    std::int64_t quotient;
    std::int64_t remainder;
};

inline FloorQuotient floorQuotient(std::int64_t value, std::int64_t divisor) {
    const std::int64_t q = floorDiv(value, divisor);
    return {q, value - q * divisor};
}

// The same for a value of at least 0, from a multiplication by the divisor's reciprocal that one
// step corrects: the product is off by less than one for every value below 2^52, and larger ones
// take the division.
inline FloorQuotient floorQuotient(std::int64_t value, std::int64_t divisor, double reciprocal) {
    constexpr std::int64_t exactDoubles = std::int64_t{1} << 52;
    if (value >= exactDoubles) {
        return {value / divisor, value % divisor};
    }
    std::int64_t q = static_cast<std::int64_t>(static_cast<double>(value) * reciprocal);
    std::int64_t r = value - q * divisor;
    if (r < 0) {
        --q;
        r += divisor;
    } else if (r >= divisor) {
        ++q;
        r -= divisor;
    }
    return {q, r};
}

// The quotient of a value by a positive divisor, rounded down, while the value moves by a fixed
// step: after the first division, stepping only adds and carries.
class FloorStep {
public:
    FloorStep(FloorQuotient start, FloorQuotient step, std::int64_t divisor)
        : quotient(start.quotient), remainder(start.remainder), stepQuotient(step.quotient),
          stepRemainder(step.remainder), divisor(divisor) {}
    FloorStep(std::int64_t value, std::int64_t step, std::int64_t divisor)
        : FloorStep(floorQuotient(value, divisor), floorQuotient(step, divisor), divisor) {}

    std::int64_t value() const { return quotient; }

    // Without a branch: whether the remainder carries is as good as random from pixel to pixel.
    void next() {
        remainder += stepRemainder;
        const std::int64_t carry = remainder >= divisor ? 1 : 0;
        quotient += stepQuotient + carry;
        remainder -= carry * divisor;
    }

private:
    std::int64_t quotient;
    std::int64_t remainder;
    std::int64_t stepQuotient;
    std::int64_t stepRemainder;
    std::int64_t divisor;
};

// The columns first .. last - 1 of a row, within x0 .. x1 - 1, whose centres pass all three
// edges of a triangle.
struct RowSpan {
    int first;
    int last;  // one past; at most first when the row is empty
};

namespace triangleRaster {

// The divisor of an edge's margin (its value plus bias, at least 0 where a centre passes): the
// change per column, or 1 for a vertical edge, whose margin alone decides.
inline std::int64_t columnDivisor(int stepX) {
    return stepX != 0 ? std::abs(std::int64_t{stepX}) : 1;
}

// Narrows the span to the columns passing one edge, from its margin at column x0 divided by
// columnDivisor and rounded down: an edge rising to the right bounds the first column, one
// falling to the right the end, and a vertical edge passes a whole row or none.
inline void narrowToEdge(std::int64_t& first, std::int64_t& last, int x0, int stepX, std::int64_t quotient) {
    if (stepX > 0) {
        first = std::max(first, x0 - quotient);
    } else if (stepX < 0) {
        last = std::min(last, x0 + quotient + 1);
    } else if (quotient < 0) {
        last = first;
    }
}

// The span within x0 .. x1 - 1; an empty one stays empty.
inline RowSpan clampedSpan(std::int64_t first, std::int64_t last, int x0, int x1) {
    return {static_cast<int>(std::min<std::int64_t>(first, x1)), static_cast<int>(std::max<std::int64_t>(last, x0))};
}

inline std::int64_t edgeMargin(const RasterTriangle& t, int i, int x, int y) {
    return std::int64_t{t.edge[i]} + std::int64_t{t.stepX[i]} * x + std::int64_t{t.stepY[i]} * y + t.bias[i];
}

}  // namespace triangleRaster

// The span of row y, found from each edge's value at x0 without testing every pixel.
inline RowSpan triangleRowSpan(const RasterTriangle& t, int x0, int x1, int y) {
    using namespace triangleRaster;
    std::int64_t first = x0;
    std::int64_t last = x1;
    for (int i = 0; i < 3; ++i) {
        narrowToEdge(first, last, x0, t.stepX[i], floorDiv(edgeMargin(t, i, x0, y), columnDivisor(t.stepX[i])));
    }
    return clampedSpan(first, last, x0, x1);
}

// The spans of a triangle's rows one after another from row y (see triangleRowSpan), each
// edge's quotient stepped from row to row without dividing.
class TriangleRowSpans {
public:
    TriangleRowSpans(const RasterTriangle& t, int x0, int x1, int y)
        : x0(x0), x1(x1), stepX(t.stepX), quotients{edge(t, 0, x0, y), edge(t, 1, x0, y), edge(t, 2, x0, y)} {}

    // The span of the current row; then the next row is current.
    RowSpan next() {
        using namespace triangleRaster;
        std::int64_t first = x0;
        std::int64_t last = x1;
        for (int i = 0; i < 3; ++i) {
            narrowToEdge(first, last, x0, stepX[i], quotients[i].value());
            quotients[i].next();
        }
        return clampedSpan(first, last, x0, x1);
    }

private:
    static FloorStep edge(const RasterTriangle& t, int i, int x0, int y) {
        using namespace triangleRaster;
        return FloorStep(edgeMargin(t, i, x0, y), t.stepY[i], columnDivisor(t.stepX[i]));
    }

    int x0;
    int x1;
    std::array<int, 3> stepX;
    std::array<FloorStep, 3> quotients;
};

// The texel blended over a pixel as the renderer blends with SDL_BLENDMODE_BLEND: colour
// weighted by its alpha (with truncating division by 255), plus the pixel by the rest.
inline std::uint32_t blendTexel(std::uint32_t texel, std::uint32_t pixel) {
    const std::uint32_t a = texel >> 24;
    if (a == 255) {
        return texel;
    }
    const auto channel = [&](int shift) {
        const std::uint32_t s = (texel >> shift & 0xFF) * a / 255;
        return s + (255 - a) * (pixel >> shift & 0xFF) / 255;
    };
    const std::uint32_t alpha = a + (255 - a) * (pixel >> 24) / 255;
    return (alpha << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

// Draws the rows `top` .. `bottom` - 1 and columns of `clip` of the triangles, in order, into
// `pixels`, whose pixel (0, 0) lies at window point (origin.x, origin.y) and which holds
// `stride` pixels per row. Per triangle the row spans and the weights at the left column step
// from row to row; per row only the texel coordinates where the span starts take a quotient.
inline void rasterTriangleRows(const std::vector<RasterTriangle>& triangles, const TexturePixels& texture,
                               std::uint32_t* pixels, int stride, SDL_Point origin, const SDL_Rect& clip, int top,
                               int bottom) {
    for (const RasterTriangle& t : triangles) {
        const int x0 = std::max(t.bounds.x, clip.x);
        const int x1 = std::min(t.bounds.x + t.bounds.w, clip.x + clip.w);
        const int y0 = std::max(t.bounds.y, top);
        const int y1 = std::min(t.bounds.y + t.bounds.h, bottom);
        if (x0 >= x1 || y0 >= y1) {
            continue;
        }
        const std::array<std::int64_t, 2> texelU{t.texelX[0] - t.texelX[2], t.texelX[1] - t.texelX[2]};
        const std::array<std::int64_t, 2> texelV{t.texelY[0] - t.texelY[2], t.texelY[1] - t.texelY[2]};
        const std::int64_t area = t.area;
        const double reciprocal = 1.0 / static_cast<double>(area);
        const FloorQuotient stepU = floorQuotient(t.stepX[0] * texelU[0] + t.stepX[1] * texelU[1], area);
        const FloorQuotient stepV = floorQuotient(t.stepX[0] * texelV[0] + t.stepX[1] * texelV[1], area);
        // The weights of the first two corners at column x0 of the row.
        std::int64_t w0 = std::int64_t{t.edge[0]} + std::int64_t{t.stepX[0]} * x0 + std::int64_t{t.stepY[0]} * y0;
        std::int64_t w1 = std::int64_t{t.edge[1]} + std::int64_t{t.stepX[1]} * x0 + std::int64_t{t.stepY[1]} * y0;
        TriangleRowSpans spans(t, x0, x1, y0);
        std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y0 - origin.y) * stride - origin.x;
        for (int y = y0; y < y1; ++y, row += stride, w0 += t.stepY[0], w1 += t.stepY[1]) {
            const RowSpan span = spans.next();
            if (span.first >= span.last) {
                continue;
            }
            const std::int64_t a = w0 + std::int64_t{t.stepX[0]} * (span.first - x0);
            const std::int64_t b = w1 + std::int64_t{t.stepX[1]} * (span.first - x0);
            // Inside a triangle the weights are non-negative, so the sums are too.
            FloorStep u(floorQuotient(a * texelU[0] + b * texelU[1] + t.texelX[2] * area, area, reciprocal), stepU,
                        area);
            FloorStep v(floorQuotient(a * texelV[0] + b * texelV[1] + t.texelY[2] * area, area, reciprocal), stepV,
                        area);
            for (int x = span.first; x < span.last; ++x) {
                const std::uint32_t texel =
                    texture.pixels[static_cast<std::ptrdiff_t>(v.value()) * texture.width + u.value()];
                row[x] = blendTexel(texel, row[x]);
                u.next();
                v.next();
            }
        }
    }
}

// Below this many pixels of clip per thread, drawing is not worth splitting further.
inline constexpr std::size_t trianglePixelsPerThread = 65536;

// Draws the triangles, in order, into the part `clip` of `pixels` (see rasterTriangleRows),
// bands of rows on `threads` threads at once; every pixel ends as with one thread, since each
// band takes the triangles in the same order.
inline void rasterTriangles(const std::vector<RasterTriangle>& triangles, const TexturePixels& texture,
                            std::uint32_t* pixels, int stride, SDL_Point origin, const SDL_Rect& clip,
                            unsigned threads = workerCount()) {
    if (clip.w <= 0 || clip.h <= 0) {
        return;
    }
    const std::size_t area = static_cast<std::size_t>(clip.w) * static_cast<std::size_t>(clip.h);
    runParts(threadsFor(area, trianglePixelsPerThread, threads), [&](unsigned part, unsigned parts) {
        const RowBlock rows = rowBlock(static_cast<std::size_t>(clip.h), part, parts);
        rasterTriangleRows(triangles, texture, pixels, stride, origin, clip, clip.y + static_cast<int>(rows.first),
                           clip.y + static_cast<int>(rows.last));
    });
}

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
        return triangle[0] != a && triangle[0] != b ? triangle[0] : triangle[1] != a && triangle[1] != b ? triangle[1] : triangle[2];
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
        const RectanglePair pair = shared == 2 ? rectanglePair(vertices, triangle(*before), triangle(t)) : RectanglePair{};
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

// The batch's triangles set up as the software renderer draws them (see rendererTriangles), on
// a texture of the given size; nothing when it would draw some as rectangles.
inline std::optional<std::vector<RasterTriangle>> rendererRaster(const std::vector<SDL_Vertex>& vertices,
                                                                 const std::vector<int>& indices, int textureWidth,
                                                                 int textureHeight) {
    const std::optional<std::vector<std::size_t>> drawn = rendererTriangles(vertices, indices);
    if (!drawn) {
        return std::nullopt;
    }
    std::vector<RasterTriangle> triangles;
    triangles.reserve(drawn->size());
    for (const std::size_t t : *drawn) {
        if (const std::optional<RasterTriangle> triangle =
                rasterTriangle(vertices[static_cast<std::size_t>(indices[t])], vertices[static_cast<std::size_t>(indices[t + 1])],
                               vertices[static_cast<std::size_t>(indices[t + 2])], textureWidth, textureHeight)) {
            triangles.push_back(*triangle);
        }
    }
    return triangles;
}

}  // namespace zalvek
