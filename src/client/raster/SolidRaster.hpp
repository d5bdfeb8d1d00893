#pragma once

#include "raster/LayerTiles.hpp"
#include "raster/RasterTriangle.hpp"
#include "raster/RendererPieces.hpp"
#include "raster/TriangleRowSpans.hpp"
#include "WorkerThreads.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

// Untextured triangles of one colour each drawn on the CPU into a buffer of 32-bit ARGB words,
// pixel for pixel as SDL's software renderer draws SDL_RenderGeometry without a texture: the
// same corners, edge tests and top-left rule as the textured raster (TriangleRaster.hpp), the
// renderer's upright rectangle pairs filled as it fills rectangles, and the colour written as
// it is. That is exact where the renderer writes the colour too: for any colour with blending
// off and for opaque colours with alpha blending. Threads set up runs of the pieces once, then
// draw bands of rows from the pieces that reach into them.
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
// The pieces' fills also mark the tiles of every pixel they drew in `drawn`, when given.
struct Band {
    std::uint32_t* pixels;
    int stride;
    SDL_Point origin;
    int left;
    int right;  // one past
    int top;
    int bottom;  // one past
    LayerTiles* drawn = nullptr;

    void clear(int y, int first, int last, std::uint32_t colour) const {
        std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y - origin.y) * stride - origin.x;
        std::fill(row + first, row + last, colour);
    }

    void fill(int y, int first, int last, std::uint32_t colour) {
        clear(y, first, last, colour);
        if (drawn != nullptr) {
            drawn->markRow(y, first, last);
        }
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
    if (std::max({d[0].y, d[1].y, d[2].y}) >> bits <= band.top ||
        std::min({d[0].y, d[1].y, d[2].y}) >> bits >= band.bottom) {
        return true;
    }
    return std::max({d[0].x, d[1].x, d[2].x}) >> bits <= band.left ||
           std::min({d[0].x, d[1].x, d[2].x}) >> bits >= band.right;
}

// Whether the renderer takes triangle k of the batch (counted in threes of indices) with the
// one before it for a rectangle, provided the one before is not already the second of a
// rectangle; the rectangle when it does (see walkRendererPieces).
inline RectanglePair pairWithBefore(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices,
                                    std::size_t k) {
    if (k == 0) {
        return {};
    }
    const std::size_t t = 3 * k;
    // Only a triangle sharing two corners with the one before can close a rectangle.
    int shared = 0;
    for (std::size_t i = t - 3; i < t; ++i) {
        shared += indices[i] == indices[t] || indices[i] == indices[t + 1] || indices[i] == indices[t + 2];
    }
    if (shared != 2) {
        return {};
    }
    return rectanglePair(vertices, {indices[t - 3], indices[t - 2], indices[t - 1]},
                         {indices[t], indices[t + 1], indices[t + 2]});
}

// Calls visit(piece) for those pieces of the renderer's walk over the batch (walkRendererPieces)
// whose `triangle` lies in triangles first .. last - 1, in the walk's order, without walking
// the triangles before: triangle k closes a rectangle exactly when it could and triangle k - 1
// did not, so only the run of triangles that could close one just before `first` decides how
// the walk enters the range.
template <typename Visit>
void walkPieceRange(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices, std::size_t first,
                    std::size_t last, Visit&& visit) {
    const std::size_t count = indices.size() / 3;
    last = std::min(last, count);
    if (first >= last) {
        return;
    }
    // Whether triangle first - 1 closed a rectangle: after the last triangle before it that
    // cannot close one, every second one closes one.
    bool closedBefore = false;
    if (first > 0) {
        std::size_t open = first - 1;
        while (pairWithBefore(vertices, indices, open).taken) {
            --open;  // triangle 0 cannot close one
        }
        closedBefore = (first - 1 - open) % 2 == 1;
    }
    RectanglePair here = pairWithBefore(vertices, indices, first);
    for (std::size_t k = first; k < last; ++k) {
        const bool closes = here.taken && !closedBefore;
        const RectanglePair next = k + 1 < count ? pairWithBefore(vertices, indices, k + 1) : RectanglePair{};
        if (closes) {
            visit(RendererPiece{3 * k, here});
        } else if (!next.taken) {
            visit(RendererPiece{3 * k, {}});
        }
        closedBefore = closes;
        here = next;
    }
}

// Whether the renderer writes a piece's colour as it is (see rasterSolid): a rectangle of an
// opaque colour, or a triangle of one colour, opaque or drawn without blending.
inline bool solidPiece(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices,
                       const RendererPiece& piece, SDL_BlendMode blend) {
    const SDL_Color colour = vertices[static_cast<std::size_t>(indices[piece.triangle])].color;
    const bool opaque = colour.a == SDL_ALPHA_OPAQUE;
    if (piece.rectangle.taken) {
        return opaque;
    }
    return sameColour(colour, vertices[static_cast<std::size_t>(indices[piece.triangle + 1])].color) &&
           sameColour(colour, vertices[static_cast<std::size_t>(indices[piece.triangle + 2])].color) &&
           (opaque || blend == SDL_BLENDMODE_NONE);
}

// Draws a piece into the band.
inline void drawPiece(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices,
                      const RendererPiece& piece, Band& band) {
    const SDL_Vertex& v0 = vertices[static_cast<std::size_t>(indices[piece.triangle])];
    if (piece.rectangle.taken) {
        if (const std::optional<SDL_Rect> rect = filledRectangle(piece.rectangle)) {
            fillRectangle(band, *rect, argb(v0.color));
        }
        return;
    }
    const std::array<SDL_Point, 3> corners =
        rasterCorners(v0, vertices[static_cast<std::size_t>(indices[piece.triangle + 1])],
                      vertices[static_cast<std::size_t>(indices[piece.triangle + 2])]);
    if (missesBand(band, corners)) {
        return;
    }
    if (const std::optional<RasterTriangle> t = rasterEdges(corners)) {
        fillTriangle(band, *t, argb(v0.color));
    }
}

// Triangles of a batch are taken in runs of this many; a band skips every run whose pieces
// cannot reach into it.
inline constexpr std::size_t runTriangles = 32;

// A run of triangles of a batch: the whole pixels its corners lie on (left .. right and
// top .. bottom, both ends included), which hold every pixel its pieces draw, and whether all
// its pieces are solid.
struct Run {
    const SolidBatch* batch;
    std::size_t first;
    std::size_t last;  // one past
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool solid = true;

    bool reaches(const Band& band) const {
        return right >= band.left && left < band.right && bottom >= band.top && top < band.bottom;
    }
};

// The runs of the batches, in order.
inline std::vector<Run> runsOf(const std::vector<SolidBatch>& batches) {
    std::vector<Run> runs;
    for (const SolidBatch& batch : batches) {
        const std::size_t count = batch.indices->size() / 3;
        for (std::size_t first = 0; first < count; first += runTriangles) {
            runs.push_back({&batch, first, std::min(first + runTriangles, count)});
        }
    }
    return runs;
}

// The colour's four channels as one word, for comparing colours at once.
inline std::uint32_t colourWord(SDL_Color c) {
    std::uint32_t word;
    std::memcpy(&word, &c, sizeof word);
    return word;
}

// Finds the run's corners, and whether its pieces are solid: at once where every triangle has
// corners of one opaque colour, else piece by piece. Truncating to whole pixels keeps the order
// of positions, so the extreme positions truncated are the extreme whole corners.
inline void measureRun(Run& run, SDL_BlendMode blend) {
    const std::vector<SDL_Vertex>& vertices = *run.batch->vertices;
    const std::vector<int>& indices = *run.batch->indices;
    SDL_FPoint low = vertices[static_cast<std::size_t>(indices[3 * run.first])].position;
    SDL_FPoint high = low;
    bool uniform = true;
    for (std::size_t i = 3 * run.first; i < 3 * run.last; i += 3) {
        const SDL_Vertex& v0 = vertices[static_cast<std::size_t>(indices[i])];
        const SDL_Vertex& v1 = vertices[static_cast<std::size_t>(indices[i + 1])];
        const SDL_Vertex& v2 = vertices[static_cast<std::size_t>(indices[i + 2])];
        low = {std::min({low.x, v0.position.x, v1.position.x, v2.position.x}),
               std::min({low.y, v0.position.y, v1.position.y, v2.position.y})};
        high = {std::max({high.x, v0.position.x, v1.position.x, v2.position.x}),
                std::max({high.y, v0.position.y, v1.position.y, v2.position.y})};
        const std::uint32_t colour = colourWord(v0.color);
        uniform = uniform && v0.color.a == SDL_ALPHA_OPAQUE && colourWord(v1.color) == colour &&
                  colourWord(v2.color) == colour;
    }
    run.left = static_cast<int>(low.x);
    run.top = static_cast<int>(low.y);
    run.right = static_cast<int>(high.x);
    run.bottom = static_cast<int>(high.y);
    if (!uniform) {
        walkPieceRange(vertices, indices, run.first, run.last, [&](const RendererPiece& piece) {
            run.solid = run.solid && solidPiece(vertices, indices, piece, blend);
        });
    }
}

// Draws the pieces of the runs, in order, that reach into the band, up to the first piece that
// is not solid.
inline void drawRuns(const std::vector<Run>& runs, SDL_BlendMode blend, Band& band) {
    for (const Run& run : runs) {
        if (!run.reaches(band)) {
            if (!run.solid) {
                return;
            }
            continue;
        }
        const std::vector<SDL_Vertex>& vertices = *run.batch->vertices;
        const std::vector<int>& indices = *run.batch->indices;
        bool solid = true;
        walkPieceRange(vertices, indices, run.first, run.last, [&](const RendererPiece& piece) {
            solid = solid && (run.solid || solidPiece(vertices, indices, piece, blend));
            if (solid) {
                drawPiece(vertices, indices, piece, band);
            }
        });
        if (!solid) {
            return;
        }
    }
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
// draw blend mode `blend`, in `parts` bands of rows at once, each first filled as `fill` says
// when given. Runs of triangles are measured first, so that a band walks and sets up only the
// runs that can reach into it; every pixel ends as with one band, since each
// band takes the pieces in the batches' order. `drawn`, when given, gets the tiles of every
// pixel the pieces drew marked besides what it marks already. False, with the clip partly
// drawn, when the renderer would blend or shade a piece: any blend mode but none or alpha
// blending, a translucent colour under blending (rectangles always blend), or a triangle whose
// corners differ in colour.
inline bool rasterSolidParts(const std::vector<SolidBatch>& batches, SDL_BlendMode blend, std::uint32_t* pixels,
                             int stride, SDL_Point origin, const SDL_Rect& clip, std::optional<SolidFill> fill,
                             unsigned parts, LayerTiles* drawn) {
    if (!solidBlendMode(blend)) {
        return false;
    }
    if (clip.w <= 0 || clip.h <= 0) {
        return true;
    }
    parts = std::clamp(parts, 1u, static_cast<unsigned>(clip.h));
    // Measured on this thread: a reading of every corner costs less than starting threads.
    std::vector<solidRaster::Run> runs = solidRaster::runsOf(batches);
    for (solidRaster::Run& run : runs) {
        solidRaster::measureRun(run, blend);
    }
    // Bands may share a row of tiles, so each marks its own copy of the tiles.
    std::vector<LayerTiles> bandTiles(drawn != nullptr ? parts : 0, drawn != nullptr ? drawn->cleared() : LayerTiles{});
    runParts(parts, [&](unsigned part, unsigned count) {
        const RowBlock rows = rowBlock(static_cast<std::size_t>(clip.h), part, count);
        solidRaster::Band band{pixels,
                               stride,
                               origin,
                               clip.x,
                               clip.x + clip.w,
                               clip.y + static_cast<int>(rows.first),
                               clip.y + static_cast<int>(rows.last),
                               drawn != nullptr ? &bandTiles[part] : nullptr};
        if (fill) {
            const int x0 = std::max(band.left, fill->rect.x);
            const int x1 = std::min(band.right, fill->rect.x + fill->rect.w);
            for (int y = std::max(band.top, fill->rect.y);
                 y < std::min(band.bottom, fill->rect.y + fill->rect.h) && x0 < x1; ++y) {
                band.clear(y, x0, x1, fill->colour);
            }
        }
        solidRaster::drawRuns(runs, blend, band);
    });
    for (const LayerTiles& tiles : bandTiles) {
        drawn->add(tiles);
    }
    return std::all_of(runs.begin(), runs.end(), [](const solidRaster::Run& run) { return run.solid; });
}

// rasterSolidParts on as many of `threads` threads as the clip's pixels deserve.
inline bool rasterSolid(const std::vector<SolidBatch>& batches, SDL_BlendMode blend, std::uint32_t* pixels, int stride,
                        SDL_Point origin, const SDL_Rect& clip, std::optional<SolidFill> fill = std::nullopt,
                        unsigned threads = workerCount(), LayerTiles* drawn = nullptr) {
    const std::size_t area = clip.w > 0 && clip.h > 0
                                 ? static_cast<std::size_t>(clip.w) * static_cast<std::size_t>(clip.h)
                                 : 0;
    return rasterSolidParts(batches, blend, pixels, stride, origin, clip, fill,
                            threadsFor(area, solidPixelsPerThread, threads), drawn);
}

}  // namespace zalvek
