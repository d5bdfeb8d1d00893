#pragma once

#include "raster/FloorStep.hpp"
#include "raster/RasterTriangle.hpp"
#include "raster/RendererPieces.hpp"
#include "raster/TriangleRowSpans.hpp"
#include "WorkerThreads.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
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
        if (const std::optional<RasterTriangle> triangle = rasterTriangle(
                vertices[static_cast<std::size_t>(indices[t])], vertices[static_cast<std::size_t>(indices[t + 1])],
                vertices[static_cast<std::size_t>(indices[t + 2])], textureWidth, textureHeight)) {
            triangles.push_back(*triangle);
        }
    }
    return triangles;
}

}  // namespace zalvek
