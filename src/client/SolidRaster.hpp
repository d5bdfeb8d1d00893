#pragma once

#include "TriangleRaster.hpp"
#include "WorkerThreads.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

// Untextured triangles of one colour each drawn on the CPU into a buffer of 32-bit ARGB words,
// pixel for pixel as SDL's software renderer draws SDL_RenderGeometry without a texture: the
// same corners, edge tests and top-left rule as the textured raster (TriangleRaster.hpp), the
// renderer's upright rectangle pairs filled as it fills rectangles, and the colour written as
// it is. That is exact where the renderer writes the colour too: for any colour with blending
// off and for opaque colours with alpha blending. Rows are split over threads.
namespace zalvek {

// One piece of a batch as the renderer fills it: a triangle, or an upright rectangle (then only
// the triangle's bounds count), in one ARGB colour.
struct SolidPiece {
    RasterTriangle shape;
    bool rectangle = false;
    std::uint32_t colour = 0;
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

}  // namespace solidRaster

// The batch's pieces in the renderer's order, appended to `pieces`, as it draws them with the
// draw blend mode `blend`. False, with `pieces` as it may have been partly extended, when it
// would blend or shade a piece: any blend mode but none or alpha blending, a translucent colour
// under blending (rectangles always blend), or a triangle whose corners differ in colour.
inline bool appendSolidPieces(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices,
                              SDL_BlendMode blend, std::vector<SolidPiece>& pieces) {
    using namespace solidRaster;
    if (blend != SDL_BLENDMODE_NONE && blend != SDL_BLENDMODE_BLEND) {
        return false;
    }
    for (const RendererPiece& piece : rendererPieces(vertices, indices)) {
        const SDL_Vertex& v0 = vertices[static_cast<std::size_t>(indices[piece.triangle])];
        const SDL_Vertex& v1 = vertices[static_cast<std::size_t>(indices[piece.triangle + 1])];
        const SDL_Vertex& v2 = vertices[static_cast<std::size_t>(indices[piece.triangle + 2])];
        const bool opaque = v0.color.a == SDL_ALPHA_OPAQUE;
        if (piece.rectangle.taken) {
            if (!opaque) {
                return false;
            }
            if (const std::optional<SDL_Rect> rect = filledRectangle(piece.rectangle)) {
                SolidPiece filled{};
                filled.shape.bounds = *rect;
                filled.rectangle = true;
                filled.colour = argb(v0.color);
                pieces.push_back(filled);
            }
            continue;
        }
        if (!sameColour(v0.color, v1.color) || !sameColour(v0.color, v2.color) ||
            (!opaque && blend != SDL_BLENDMODE_NONE)) {
            return false;
        }
        if (const std::optional<RasterTriangle> shape = rasterTriangle(v0, v1, v2, 1, 1)) {
            pieces.push_back({*shape, false, argb(v0.color)});
        }
    }
    return true;
}

// Draws the rows `top` .. `bottom` - 1 and columns of `clip` of the pieces, in order, into
// `pixels`, whose pixel (0, 0) lies at window point (origin.x, origin.y) and which holds
// `stride` pixels per row.
inline void rasterSolidRows(const std::vector<SolidPiece>& pieces, std::uint32_t* pixels, int stride,
                            SDL_Point origin, const SDL_Rect& clip, int top, int bottom) {
    for (const SolidPiece& piece : pieces) {
        const SDL_Rect& b = piece.shape.bounds;
        const int x0 = std::max(b.x, clip.x);
        const int x1 = std::min(b.x + b.w, clip.x + clip.w);
        const int y0 = std::max(b.y, top);
        const int y1 = std::min(b.y + b.h, bottom);
        if (x0 >= x1 || y0 >= y1) {
            continue;
        }
        for (int y = y0; y < y1; ++y) {
            const RowSpan span = piece.rectangle ? RowSpan{x0, x1} : triangleRowSpan(piece.shape, x0, x1, y);
            if (span.first < span.last) {
                std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y - origin.y) * stride - origin.x;
                std::fill(row + span.first, row + span.last, piece.colour);
            }
        }
    }
}

// Below this many pixels of clip per thread, drawing is not worth splitting further.
inline constexpr std::size_t solidPixelsPerThread = 65536;

// Draws the pieces, in order, into the part `clip` of `pixels` (see rasterSolidRows), bands of
// rows on `threads` threads at once; every pixel ends as with one thread, since each band takes
// the pieces in the same order.
inline void rasterSolid(const std::vector<SolidPiece>& pieces, std::uint32_t* pixels, int stride, SDL_Point origin,
                        const SDL_Rect& clip, unsigned threads = workerCount()) {
    if (clip.w <= 0 || clip.h <= 0 || pieces.empty()) {
        return;
    }
    const std::size_t area = static_cast<std::size_t>(clip.w) * static_cast<std::size_t>(clip.h);
    runParts(threadsFor(area, solidPixelsPerThread, threads), [&](unsigned part, unsigned parts) {
        const RowBlock rows = rowBlock(static_cast<std::size_t>(clip.h), part, parts);
        rasterSolidRows(pieces, pixels, stride, origin, clip, clip.y + static_cast<int>(rows.first),
                        clip.y + static_cast<int>(rows.last));
    });
}

}  // namespace zalvek
