#pragma once

#include "TriangleRaster.hpp"
#include "WorkerThreads.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

// Untextured triangles of one colour each drawn on the CPU into a buffer of 32-bit ARGB words,
// pixel for pixel as SDL's software renderer draws SDL_RenderGeometry without a texture: the
// same corners, edge tests and top-left rule as the textured raster (TriangleRaster.hpp), the
// renderer's upright rectangle pairs filled as it fills rectangles, and the colour written as
// it is. That is exact where the renderer writes the colour too: for any colour with blending
// off and for opaque colours with alpha blending. Bands of rows are drawn on threads, each band
// walking the batches itself and setting up only the triangles that reach into it.
namespace zalvek {

// An untextured batch as it would go to SDL_RenderGeometry.
struct SolidBatch {
    const std::vector<SDL_Vertex>* vertices;
    const std::vector<int>* indices;
};

namespace solidRaster {

inline std::uint32_t argb(SDL_Color c) {
    return (std::uint32_t{c.a} << 24) | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

inline bool sameColour(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// The pixels the renderer fills for a rectangle pair: corners and size cut to whole pixels,
// at least one pixel wide and high unless the rectangle has no extent at all.
inline std::optional<SDL_Rect> filledRectangle(const RectanglePair& pair) {
    const float w = pair.bottomRight.x - pair.topLeft.x;
    const float h = pair.bottomRight.y - pair.topLeft.y;
    if (w == 0 || h == 0) {
        return std::nullopt;
    }
    return SDL_Rect{static_cast<int>(pair.topLeft.x), static_cast<int>(pair.topLeft.y),
                    std::max(static_cast<int>(w), 1), std::max(static_cast<int>(h), 1)};
}

// Where pixels go: `pixels` holds `stride` per row and its pixel (0, 0) lies at window point
// `origin`; drawing keeps to the columns of `clip` and the rows top .. bottom - 1.
// The pieces' fills also widen the rectangle of every pixel they drew.
struct Band {
    std::uint32_t* pixels;
    int stride;
    SDL_Point origin;
    int left;
    int right;  // one past
    int top;
    int bottom;  // one past
    int drawnLeft = INT_MAX;
    int drawnRight = INT_MIN;  // one past
    int drawnTop = INT_MAX;
    int drawnBottom = INT_MIN;  // one past

    void clear(int y, int first, int last, std::uint32_t colour) const {
        std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y - origin.y) * stride - origin.x;
        std::fill(row + first, row + last, colour);
    }

    void fill(int y, int first, int last, std::uint32_t colour) {
        clear(y, first, last, colour);
        drawnLeft = std::min(drawnLeft, first);
        drawnRight = std::max(drawnRight, last);
        drawnTop = std::min(drawnTop, y);
        drawnBottom = std::max(drawnBottom, y + 1);
    }

    SDL_Rect drawn() const {
        return drawnLeft < drawnRight ? SDL_Rect{drawnLeft, drawnTop, drawnRight - drawnLeft, drawnBottom - drawnTop}
                                      : SDL_Rect{0, 0, 0, 0};
    }
};

inline void fillRectangle(Band& band, const SDL_Rect& r, std::uint32_t colour) {
    const int x0 = std::max(r.x, band.left);
    const int x1 = std::min(r.x + r.w, band.right);
    if (x0 >= x1) {
        return;
    }
    for (int y = std::max(r.y, band.top); y < std::min(r.y + r.h, band.bottom); ++y) {
        band.fill(y, x0, x1, colour);
    }
}

// Rows of a triangle up to this many take a division per edge each; taller ones step.
inline constexpr int dividedRows = 2;

inline void fillTriangle(Band& band, const RasterTriangle& t, std::uint32_t colour) {
    const int x0 = std::max(t.bounds.x, band.left);
    const int x1 = std::min(t.bounds.x + t.bounds.w, band.right);
    const int y0 = std::max(t.bounds.y, band.top);
    const int y1 = std::min(t.bounds.y + t.bounds.h, band.bottom);
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    const auto draw = [&](int y, RowSpan span) {
        if (span.first < span.last) {
            band.fill(y, span.first, span.last, colour);
        }
    };
    if (y1 - y0 <= dividedRows) {
        for (int y = y0; y < y1; ++y) {
            draw(y, triangleRowSpan(t, x0, x1, y));
        }
        return;
    }
    TriangleRowSpans spans(t, x0, x1, y0);
    for (int y = y0; y < y1; ++y) {
        draw(y, spans.next());
    }
}

// Whether a triangle with corners d (see rasterCorners) leaves the band untouched: its pixel
// centres lie in the rows and columns between the smallest and the largest whole corner.
inline bool missesBand(const Band& band, const std::array<SDL_Point, 3>& d) {
    constexpr int bits = triangleRaster::fractionBits;
    if (std::max({d[0].y, d[1].y, d[2].y}) >> bits <= band.top || std::min({d[0].y, d[1].y, d[2].y}) >> bits >= band.bottom) {
        return true;
    }
    return std::max({d[0].x, d[1].x, d[2].x}) >> bits <= band.left ||
           std::min({d[0].x, d[1].x, d[2].x}) >> bits >= band.right;
}

// Draws the batches' pieces, in order, into the band; false on the first piece the renderer
// would blend or shade (see rasterSolid).
inline bool rasterSolidBand(const std::vector<SolidBatch>& batches, SDL_BlendMode blend, Band& band) {
    bool solid = true;
    for (const SolidBatch& batch : batches) {
        const std::vector<SDL_Vertex>& vertices = *batch.vertices;
        const std::vector<int>& indices = *batch.indices;
        walkRendererPieces(vertices, indices, [&](const RendererPiece& piece) {
            if (!solid) {
                return;
            }
            const SDL_Vertex& v0 = vertices[static_cast<std::size_t>(indices[piece.triangle])];
            const SDL_Color colour = v0.color;
            const bool opaque = colour.a == SDL_ALPHA_OPAQUE;
            if (piece.rectangle.taken) {
                solid = opaque;
                if (const std::optional<SDL_Rect> rect = filledRectangle(piece.rectangle); rect && opaque) {
                    fillRectangle(band, *rect, argb(colour));
                }
                return;
            }
            const SDL_Vertex& v1 = vertices[static_cast<std::size_t>(indices[piece.triangle + 1])];
            const SDL_Vertex& v2 = vertices[static_cast<std::size_t>(indices[piece.triangle + 2])];
            if (!sameColour(colour, v1.color) || !sameColour(colour, v2.color) ||
                (!opaque && blend != SDL_BLENDMODE_NONE)) {
                solid = false;
                return;
            }
            const std::array<SDL_Point, 3> corners = rasterCorners(v0, v1, v2);
            if (missesBand(band, corners)) {
                return;
            }
            if (const std::optional<RasterTriangle> t = rasterEdges(corners)) {
                fillTriangle(band, *t, argb(colour));
            }
        });
    }
    return solid;
}

}  // namespace solidRaster

// Whether the raster can draw under the draw blend mode: none, or alpha blending.
inline bool solidBlendMode(SDL_BlendMode blend) { return blend == SDL_BLENDMODE_NONE || blend == SDL_BLENDMODE_BLEND; }

// Below this many pixels of clip per thread, drawing is not worth splitting further.
inline constexpr std::size_t solidPixelsPerThread = 65536;

// What each band fills before it draws: `colour` over the part of the clip inside `rect`.
struct SolidFill {
    std::uint32_t colour;
    SDL_Rect rect;
};

// Draws the batches, in order, into the part `clip` of `pixels`, which holds `stride` pixels per
// row and whose pixel (0, 0) lies at window point `origin`, as the renderer draws them with the
// draw blend mode `blend`. Bands of rows are drawn on `threads` threads at once, each first
// filled as `fill` says when given; every pixel ends as with one thread, since each band takes
// the pieces in the same order. `touched`, when given, receives the rectangle of every pixel
// the pieces drew (empty for none). False, with the clip partly drawn, when the renderer would
// blend or shade a piece: any blend mode but none or alpha blending, a translucent colour under
// blending (rectangles always blend), or a triangle whose corners differ in colour.
inline bool rasterSolid(const std::vector<SolidBatch>& batches, SDL_BlendMode blend, std::uint32_t* pixels, int stride,
                        SDL_Point origin, const SDL_Rect& clip, std::optional<SolidFill> fill = std::nullopt,
                        unsigned threads = workerCount(), SDL_Rect* touched = nullptr) {
    if (touched != nullptr) {
        *touched = {0, 0, 0, 0};
    }
    if (!solidBlendMode(blend)) {
        return false;
    }
    if (clip.w <= 0 || clip.h <= 0) {
        return true;
    }
    const std::size_t area = static_cast<std::size_t>(clip.w) * static_cast<std::size_t>(clip.h);
    const unsigned parts = threadsFor(area, solidPixelsPerThread, threads);
    std::vector<char> solid(parts, 0);
    std::vector<SDL_Rect> drawn(parts, SDL_Rect{0, 0, 0, 0});
    runParts(parts, [&](unsigned part, unsigned count) {
        const RowBlock rows = rowBlock(static_cast<std::size_t>(clip.h), part, count);
        solidRaster::Band band{pixels,
                               stride,
                               origin,
                               clip.x,
                               clip.x + clip.w,
                               clip.y + static_cast<int>(rows.first),
                               clip.y + static_cast<int>(rows.last)};
        if (fill) {
            const int x0 = std::max(band.left, fill->rect.x);
            const int x1 = std::min(band.right, fill->rect.x + fill->rect.w);
            for (int y = std::max(band.top, fill->rect.y); y < std::min(band.bottom, fill->rect.y + fill->rect.h) && x0 < x1;
                 ++y) {
                band.clear(y, x0, x1, fill->colour);
            }
        }
        solid[part] = solidRaster::rasterSolidBand(batches, blend, band) ? 1 : 0;
        drawn[part] = band.drawn();
    });
    if (touched != nullptr) {
        for (const SDL_Rect& r : drawn) {
            if (r.w > 0 && touched->w > 0) {
                SDL_UnionRect(touched, &r, touched);
            } else if (r.w > 0) {
                *touched = r;
            }
        }
    }
    return std::find(solid.begin(), solid.end(), 0) == solid.end();
}

}  // namespace zalvek
