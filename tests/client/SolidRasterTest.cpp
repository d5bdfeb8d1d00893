/*
 * Holds the solid polygon filler to the exact pixels of SDL's software renderer. Both draw the
 * same batch of coloured triangles over the same noise, so a pixel missed, touched or blended
 * wrongly shows up as a difference. The picture drawn on one thread then serves as the reference
 * for drawing in several parts, including where an unsuitable batch stops and which tiles get
 * marked. Other tests cover the walk that pairs triangles into rectangles, and the batches that
 * must be refused.
 */
#include "PixelNoise.hpp"
#include "raster/RendererPieces.hpp"
#include "raster/SolidRaster.hpp"

#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace zalvek {
namespace {

using testing::differingPixels;
using testing::noise;

constexpr int canvasWidth = 160;
constexpr int canvasHeight = 120;
constexpr SDL_Rect wholeCanvas{0, 0, canvasWidth, canvasHeight};

// Has to give the same picture on each call: both drawings start from it, and a fresh copy tells
// which pixels were drawn. On a flat background, a shape of that same colour would go unnoticed.
std::vector<std::uint32_t> noiseBackground() {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(canvasWidth) * canvasHeight);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = noise(static_cast<std::uint32_t>(i) * 2654435761u + 9) | 0xFF000000u;
    }
    return pixels;
}

struct Batch {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    // A fan of one colour from the first point.
    void add(const std::vector<SDL_FPoint>& points, SDL_Color colour) {
        // Indices count through the whole batch, so the fan is shifted by the vertices already
        // there. Four points added after three vertices give the triangles 3, 4, 5 and 3, 5, 6.
        const int base = static_cast<int>(vertices.size());
        for (const SDL_FPoint& p : points) {
            vertices.push_back({p, colour, {0, 0}});
        }
        // Fewer than three points add vertices but no triangle. Four corners of an upright
        // rectangle become two triangles sharing a diagonal, the form that the piece walk joins
        // into one rectangle.
        for (int b = 1; b + 1 < static_cast<int>(points.size()); ++b) {
            indices.insert(indices.end(), {base, base + b, base + b + 1});
        }
    }
};

// Polygons of every orientation and size, on and off the canvas, at whole and fractional
// positions, in colours of the given alpha, and fans whose triangles share edges; with
// `rectangles`, upright rectangles among them, which the renderer fills as rectangles.
Batch mixedBatch(Uint8 alpha, bool rectangles) {
    Batch batch;
    std::uint32_t seed = 23;
    // Each draw moves the seed on, so adding or reordering draws changes all later shapes. Both
    // ends can occur: a remainder of 0 gives low and 9999 gives high.
    const auto next = [&](float low, float high) {
        seed = noise(seed + 1);
        return low + (high - low) * static_cast<float>(seed % 10000) / 9999.0f;
    };
    for (int i = 0; i < 80; ++i) {
        const bool whole = i % 2 == 0;
        const SDL_Color colour{static_cast<Uint8>(noise(i * 3 + 1)), static_cast<Uint8>(noise(i * 5 + 2)),
                               static_cast<Uint8>(noise(i * 7 + 3)), alpha};
        // Braces evaluate from left to right, so x is drawn before y with any compiler; the
        // arguments of a function call would not promise that.
        const SDL_FPoint centre{next(-20, canvasWidth + 20), next(-20, canvasHeight + 20)};
        const float radius = next(0.5f, 40);
        std::vector<SDL_FPoint> points;
        // With rectangles on, this takes 16 of the 80 shapes, and the 8 with an even number are
        // floored to whole pixels below.
        if (rectangles && i % 5 == 0) {
            const float w = next(0.2f, 30);
            const float h = next(0.2f, 30);
            points = {{centre.x, centre.y}, {centre.x + w, centre.y}, {centre.x + w, centre.y + h},
                      {centre.x, centre.y + h}};
        } else {
            const int corners = 3 + i % 4;
            for (int c = 0; c < corners; ++c) {
                // The random part stays under one step, so neighbouring corners keep at least 0.4
                // of a step between them and never swap. Lying in order on one circle, they form a
                // convex polygon, which a fan covers without folding over. Every third shape runs
                // the other way round.
                const float angle = 6.2831853f * (c + next(0, 0.6f)) / corners * (i % 3 == 0 ? -1.0f : 1.0f);
                points.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
            }
        }
        if (whole) {
            for (SDL_FPoint& p : points) {
                p = {std::floor(p.x), std::floor(p.y)};
            }
        }
        batch.add(points, colour);
    }
    return batch;
}

// What the software renderer draws of the batch over the background.
std::vector<std::uint32_t> rendererPicture(const Batch& batch, SDL_BlendMode blend, const SDL_Rect& clip) {
    std::vector<std::uint32_t> pixels = noiseBackground();
    // The surface draws straight into the vector's memory and does not own it. Declared after the
    // vector, surface and renderer are destroyed before it, the renderer first.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), canvasWidth, canvasHeight, 32, canvasWidth * 4,
                                           SDL_PIXELFORMAT_ARGB8888),
        SDL_FreeSurface);
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer(SDL_CreateSoftwareRenderer(surface.get()),
                                                                           SDL_DestroyRenderer);
    EXPECT_NE(renderer, nullptr) << SDL_GetError();
    SDL_SetRenderDrawBlendMode(renderer.get(), blend);
    SDL_RenderSetClipRect(renderer.get(), &clip);
    EXPECT_EQ(SDL_RenderGeometry(renderer.get(), nullptr, batch.vertices.data(),
                                 static_cast<int>(batch.vertices.size()), batch.indices.data(),
                                 static_cast<int>(batch.indices.size())),
              0)
        << SDL_GetError();
    // SDL may queue draw commands, and presenting flushes them. Without it the vector could still
    // hold the bare background.
    SDL_RenderPresent(renderer.get());
    return pixels;
}

std::vector<std::uint32_t> rasterPicture(const Batch& batch, SDL_BlendMode blend, const SDL_Rect& clip,
                                         unsigned threads) {
    std::vector<std::uint32_t> pixels = noiseBackground();
    EXPECT_TRUE(rasterSolid({{&batch.vertices, &batch.indices}}, blend, pixels.data(), canvasWidth, {0, 0}, clip,
                            std::nullopt, threads))
        << "the batch is solid";
    return pixels;
}

// How many rectangle pairs the renderer fills of the batch.
long rectangles(const Batch& batch) {
    long count = 0;
    // Both triangles of a pair arrive as one piece, so a rectangle adds one to the count and a
    // lone triangle adds nothing.
    walkRendererPieces(batch.vertices, batch.indices, [&](const RendererPiece& p) { count += p.rectangle.taken; });
    return count;
}

TEST(SolidRaster, DrawsWhatTheSoftwareRendererDraws) {
    struct Case {
        const char* name;
        Uint8 alpha;
        SDL_BlendMode blend;
        SDL_Rect clip;
    };
    const Case cases[] = {
        {"opaque, blending, whole canvas", 255, SDL_BLENDMODE_BLEND, wholeCanvas},
        {"opaque, no blending, clipped", 255, SDL_BLENDMODE_NONE, {13, 7, 91, 60}},
        {"translucent, no blending, whole canvas", 90, SDL_BLENDMODE_NONE, wholeCanvas},
        {"opaque, blending, a one-pixel strip", 255, SDL_BLENDMODE_BLEND, {40, 0, 1, canvasHeight}},
    };
    for (const Case& c : cases) {
        const bool withRectangles = c.alpha == SDL_ALPHA_OPAQUE;  // translucent rectangles blend
        const Batch batch = mixedBatch(c.alpha, withRectangles);
        // Guards the comparison below: an opaque batch without joined rectangles would leave that
        // path untested, and a translucent one with them would be refused.
        EXPECT_EQ(rectangles(batch) > 3, withRectangles) << c.name << ": the batch fills rectangles";
        const std::vector<std::uint32_t> truth = rendererPicture(batch, c.blend, c.clip);
        // Two pictures with nothing drawn would agree as well, so the renderer must have changed
        // enough pixels. The strip one pixel wide holds just 120, hence its lower limit.
        ASSERT_GT(differingPixels(truth, noiseBackground()), c.clip.w == 1 ? 20u : 2000u)
            << c.name << ": the batch draws";
        EXPECT_EQ(differingPixels(rasterPicture(batch, c.blend, c.clip, 1), truth), 0u) << c.name;
    }
}

TEST(SolidRaster, RectanglesAreCutToWholePixelsAsTheRendererFillsThem) {
    struct Case {
        const char* name;
        SDL_FRect rect;
    };
    const Case cases[] = {
        {"whole pixels", {10, 10, 10, 10}},
        {"fractional corners", {10.5f, 10.7f, 9.7f, 10.2f}},
        {"less than a pixel wide", {10.9f, 10, 0.3f, 10}},
        {"less than a pixel high, across the left edge", {-0.5f, 10, 30, 0.9f}},
        {"left of the canvas", {-3.5f, 10, 3.1f, 10}},
        {"across the bottom right corner", {150.5f, 111.2f, 20, 20}},
        {"no width", {10, 10, 0, 10}},
        {"no height", {10, 10, 10, 0}},
    };
    for (const Case& c : cases) {
        const SDL_FRect& r = c.rect;
        Batch batch;
        batch.add({{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}}, {200, 100, 50, 255});
        // Even a rectangle without width or height, or one wholly off the canvas, has to be joined
        // as a pair; the cutting to pixels comes after that.
        EXPECT_EQ(rectangles(batch), 1) << c.name;
        // No expected pixels are written down for the fractional cases. The renderer's own picture
        // decides how the edges are cut.
        EXPECT_EQ(differingPixels(rasterPicture(batch, SDL_BLENDMODE_NONE, wholeCanvas, 1),
                            rendererPicture(batch, SDL_BLENDMODE_NONE, wholeCanvas)),
                  0u)
            << c.name;
    }
}

TEST(SolidRaster, RefusesBatchesTheRendererWouldBlendOrShade) {
    const std::vector<SDL_FPoint> slanted{{10, 10}, {50, 20}, {40, 60}};
    const std::vector<SDL_FPoint> upright{{10, 10}, {50, 10}, {50, 60}, {10, 60}};
    struct Case {
        const char* name;
        Batch batch;
        SDL_BlendMode blend;
        bool solid;
    };
    std::vector<Case> cases;
    const auto add = [&](const char* name, const std::vector<SDL_FPoint>& points, SDL_Color colour,
                         SDL_BlendMode blend, bool solid) {
        Batch batch;
        batch.add(points, colour);
        cases.push_back({name, batch, blend, solid});
    };
    // The same translucent colour without blending is accepted for a triangle and refused for an
    // upright rectangle, so the answer depends on how the triangles pair up as well as on colour
    // and blend mode.
    add("a translucent triangle under blending", slanted, {9, 9, 9, 128}, SDL_BLENDMODE_BLEND, false);
    add("a translucent triangle without blending", slanted, {9, 9, 9, 128}, SDL_BLENDMODE_NONE, true);
    add("a translucent rectangle without blending", upright, {9, 9, 9, 128}, SDL_BLENDMODE_NONE, false);
    add("an opaque triangle under additive blending", slanted, {9, 9, 9, 255}, SDL_BLENDMODE_ADD, false);
    add("an opaque rectangle under blending", upright, {9, 9, 9, 255}, SDL_BLENDMODE_BLEND, true);
    Batch shaded;
    shaded.add(slanted, {9, 9, 9, 255});
    // One step in one channel of one corner is the smallest possible shading, and it must already
    // be enough for a refusal.
    shaded.vertices[1].color = {9, 9, 10, 255};
    cases.push_back({"corners of different colours", shaded, SDL_BLENDMODE_NONE, false});
    for (const Case& c : cases) {
        std::vector<std::uint32_t> pixels = noiseBackground();
        EXPECT_EQ(rasterSolid({{&c.batch.vertices, &c.batch.indices}}, c.blend, pixels.data(), canvasWidth, {0, 0},
                              wholeCanvas),
                  c.solid)
            << c.name;
        // Draws over the pixels of the call before, which does no harm because just the returned
        // answer is compared here. The picture of an accepted batch is checked separately below,
        // on a fresh background.
        EXPECT_EQ(rasterSolidParts({{&c.batch.vertices, &c.batch.indices}}, c.blend, pixels.data(), canvasWidth, {0, 0},
                                   wholeCanvas, std::nullopt, 3, nullptr),
                  c.solid)
            << c.name << " in three parts";
        if (c.solid) {
            EXPECT_EQ(differingPixels(rasterPicture(c.batch, c.blend, wholeCanvas, 1),
                                rendererPicture(c.batch, c.blend, wholeCanvas)),
                      0u)
                << c.name;
        }
    }
}

constexpr SDL_Color stripColour{10, 20, 30, 255};

// Polygons and rectangles, then strips in their natural order, where every triangle shares an
// edge with the one before and upright quads stand among slanted ones, then the two halves of
// one upright rectangle again and again, where every triangle could close a rectangle with the
// one before and every second one does; `copies` times.
Batch joinedBatch(int copies) {
    Batch batch;
    for (int copy = 0; copy < copies; ++copy) {
        // The generator starts from its fixed seed each time, so every copy puts the same polygons
        // in the same places; the strips and the repeated rectangle are what moves between copies.
        const Batch part = mixedBatch(255, true);
        const int base = static_cast<int>(batch.vertices.size());
        batch.vertices.insert(batch.vertices.end(), part.vertices.begin(), part.vertices.end());
        for (const int k : part.indices) {
            batch.indices.push_back(base + k);
        }
        const int strip = static_cast<int>(batch.vertices.size());
        for (int i = 0; i < 60; ++i) {
            const float x = static_cast<float>(i * 2 + copy % 3);
            // Columns 0, 4, 8 and so on start half a pixel higher than the rest. The quads between
            // columns 1 and 2 and between 2 and 3 are therefore upright, while those on either
            // side of column 4 have a slanted top.
            const float lift = i % 4 == 0 ? 0.0f : 0.5f;
            batch.vertices.push_back({{x, 20 + lift}, stripColour, {0, 0}});
            batch.vertices.push_back({{x, 40}, stripColour, {0, 0}});
            if (i > 0) {
                // Column i owns the top vertex l and the bottom vertex l + 1, and the column
                // before it l - 2 and l - 1. In a strip starting at vertex 0, column 1 gives the
                // triangles 0, 1, 2 and 1, 3, 2, which share the edge from 1 to 2.
                const int l = strip + 2 * i;
                batch.indices.insert(batch.indices.end(), {l - 2, l - 1, l, l - 1, l + 1, l});
            }
        }
        const int halves = static_cast<int>(batch.vertices.size());
        // Each copy moves 17 pixels to the right, less than the width of 20.6, so the rectangles
        // of neighbouring copies overlap and their drawing order shows.
        const float left = 30.5f + static_cast<float>(copy * 17);
        for (const SDL_FPoint& corner : {SDL_FPoint{left, 60.3f}, SDL_FPoint{left + 20.6f, 60.3f},
                                         SDL_FPoint{left + 20.6f, 95.8f}, SDL_FPoint{left, 95.8f}}) {
            batch.vertices.push_back({corner, {90, 20, 30, 255}, {0, 0}});
        }
        // The second half of one round can also close a rectangle with the first half of the next.
        // Which triangles pair up thus depends on where the run began, and a walk entered in the
        // middle has to find that out.
        for (int i = 0; i < 5 + copy; ++i) {
            batch.indices.insert(batch.indices.end(), {halves, halves + 1, halves + 2, halves, halves + 2, halves + 3});
        }
    }
    return batch;
}

// The walk entered anywhere takes the pieces the whole walk takes there: runs of triangles
// that could close rectangles cross the entry points.
TEST(SolidRaster, WalkEnteredAnywhereTakesTheWholeWalksPieces) {
    const Batch batch = joinedBatch(1);
    std::vector<RendererPiece> whole;
    walkRendererPieces(batch.vertices, batch.indices, [&](const RendererPiece& p) { whole.push_back(p); });
    ASSERT_GT(rectangles(batch), 10);
    const std::size_t count = batch.indices.size() / 3;
    const auto same = [](const RendererPiece& a, const RendererPiece& b) {
        return a.triangle == b.triangle && a.rectangle.taken == b.rectangle.taken &&
               a.rectangle.topLeft.x == b.rectangle.topLeft.x && a.rectangle.topLeft.y == b.rectangle.topLeft.y &&
               a.rectangle.bottomRight.x == b.rectangle.bottomRight.x &&
               a.rectangle.bottomRight.y == b.rectangle.bottomRight.y;
    };
    // Both ends are included: a split at 0 leaves the first range empty, and a split at count
    // starts the second one behind the last triangle.
    for (std::size_t split = 0; split <= count; ++split) {
        std::vector<RendererPiece> joined;
        // The second range ends one past the triangle count, so the walk has to cope with an end
        // beyond the batch.
        for (const auto& [first, last] : {std::pair{std::size_t{0}, split}, std::pair{split, count + 1}}) {
            solidRaster::walkPieceRange(batch.vertices, batch.indices, first, last,
                                        [&](const RendererPiece& p) { joined.push_back(p); });
        }
        // Must stop the test on a mismatch, because std::equal below reads as many pieces from the
        // whole walk as the joined one holds.
        ASSERT_EQ(joined.size(), whole.size()) << "entered at " << split;
        EXPECT_TRUE(std::equal(joined.begin(), joined.end(), whole.begin(), same)) << "entered at " << split;
    }
}

// Runs of the pieces split where rectangle pairs and strips run on, and bands of rows crossed by
// tall and flat triangles: every number of parts draws what one draws.
TEST(SolidRaster, ThreadsDrawWhatOneThreadDraws) {
    const Batch batch = joinedBatch(3);
    const std::vector<std::uint32_t> one = rasterPicture(batch, SDL_BLENDMODE_NONE, wholeCanvas, 1);
    for (const unsigned parts : {2u, 3u, 7u, 8u}) {
        std::vector<std::uint32_t> pixels = noiseBackground();
        EXPECT_TRUE(rasterSolidParts({{&batch.vertices, &batch.indices}}, SDL_BLENDMODE_NONE, pixels.data(),
                                     canvasWidth, {0, 0}, wholeCanvas, std::nullopt, parts, nullptr));
        EXPECT_EQ(pixels, one) << parts << " parts";
    }
    // A shaded strip triangle halfway through stops every band there, also the bands below the
    // strips, which it does not reach.
    Batch shaded = batch;
    // Looks from the middle of the batch for a corner with the strips' red value. The search has
    // no end check and relies on the third copy's strip lying behind the middle.
    std::size_t corner = shaded.indices.size() / 2;
    while (shaded.vertices[static_cast<std::size_t>(shaded.indices[corner])].color.r != stripColour.r) {
        ++corner;
    }
    // Flipping the lowest bit turns the strip's green of 20 into 21, so a triangle using this
    // vertex no longer has one colour.
    shaded.vertices[static_cast<std::size_t>(shaded.indices[corner])].color.g ^= 1;
    std::vector<std::uint32_t> stopped = noiseBackground();
    EXPECT_FALSE(rasterSolidParts({{&shaded.vertices, &shaded.indices}}, SDL_BLENDMODE_NONE, stopped.data(),
                                  canvasWidth, {0, 0}, wholeCanvas, std::nullopt, 1, nullptr));
    // The call that failed leaves a picture of its own, different from the complete one. It
    // becomes the reference, since a failing call in several parts must leave exactly the same
    // pixels.
    EXPECT_NE(stopped, one);
    for (const unsigned parts : {3u, 8u}) {
        std::vector<std::uint32_t> pixels = noiseBackground();
        EXPECT_FALSE(rasterSolidParts({{&shaded.vertices, &shaded.indices}}, SDL_BLENDMODE_NONE, pixels.data(),
                                      canvasWidth, {0, 0}, wholeCanvas, std::nullopt, parts, nullptr));
        EXPECT_EQ(pixels, stopped) << parts << " parts";
    }
    // The tiles of what the pieces drew within the clip get marked, on one thread as on
    // several, besides a tile marked before; the grid lies off the canvas corner, as after a pan.
    LayerTiles grid;
    grid.reset(canvasWidth, canvasHeight);
    grid.move({-7, -13});
    // Copied after the move and before any marking, so the expected grid and the drawn ones share
    // the same offset.
    LayerTiles expected = grid;
    const SDL_Rect clip{5, 9, 140, 101};
    const std::vector<std::uint32_t> background = noiseBackground();
    for (int y = clip.y; y < clip.y + clip.h; ++y) {
        for (int x = clip.x; x < clip.x + clip.w; ++x) {
            const auto at = static_cast<std::size_t>(y * canvasWidth + x);
            // The reference was drawn without this clip, but inside it the pixels are the same, so
            // it can tell what the clipped drawing must mark. Each changed pixel marks a box whose
            // right and lower ends are exclusive.
            if (one[at] != background[at]) {
                expected.mark(x, y, x + 1, y + 1);
            }
        }
    }
    const SDL_Rect canvas{0, 0, canvasWidth, canvasHeight};
    const auto marked = [&](const LayerTiles& tiles) {
        // SDL_Rect has no equality operator, so the rectangles become arrays that the test macros
        // can compare and print.
        std::vector<std::array<int, 4>> rects;
        for (const SDL_Rect& r : tiles.rects(canvas)) {
            rects.push_back({r.x, r.y, r.w, r.h});
        }
        return rects;
    };
    ASSERT_FALSE(expected.empty());
    LayerTiles unmarked = expected.cleared();
    // Marks the whole canvas, so that the next check proves the expected marks leave something
    // out. Otherwise code that simply marked everything would pass.
    unmarked.mark(0, 0, canvasWidth, canvasHeight);
    ASSERT_NE(marked(expected), marked(unmarked)) << "some tiles hold nothing drawn";
    // This pixel lies outside the clip, which ends before column 145 and row 110, so its tile is
    // not marked on account of drawing there. The mark set on the drawn grid beforehand has to
    // survive.
    expected.mark(150, 110, 151, 111);
    for (const unsigned parts : {1u, 8u}) {
        std::vector<std::uint32_t> pixels = noiseBackground();
        LayerTiles drawn = grid;
        drawn.mark(150, 110, 151, 111);
        ASSERT_TRUE(rasterSolidParts({{&batch.vertices, &batch.indices}}, SDL_BLENDMODE_NONE, pixels.data(),
                                     canvasWidth, {0, 0}, clip, std::nullopt, parts, &drawn));
        EXPECT_EQ(marked(drawn), marked(expected)) << parts << " parts";
    }
}

}  // namespace
}  // namespace zalvek
