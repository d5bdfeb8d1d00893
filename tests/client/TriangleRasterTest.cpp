/*
 * Checks a textured triangle raster against SDL's software renderer, demanding equal pixels rather
 * than similar ones. Pseudo-random fans and noise images from fixed seeds go down two paths:
 * SDL_RenderGeometry onto a surface that is read back, and conversion by rendererRaster followed
 * by rasterTriangles on a plain pixel vector. Both paths start from the same background and clip,
 * so the count of differing pixels is the verdict. Further tests cover the floor divisions, the
 * split into row bands, and vertex pairs that the renderer takes as rectangles.
 */
#include "PixelNoise.hpp"
#include "raster/FloorStep.hpp"
#include "raster/RasterTriangle.hpp"
#include "raster/RendererPieces.hpp"
#include "raster/TriangleRaster.hpp"

#include <SDL.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zalvek {
namespace {

using testing::differingPixels;
using testing::noise;

// Pixel vectors for the canvas are packed, with canvasWidth entries per row and no padding; the
// copies into and out of the surface and the raster calls rely on this.
constexpr int canvasWidth = 160;
constexpr int canvasHeight = 120;
constexpr int textureSide = 64;

// A software renderer on an ARGB surface of noise, to read what it drew back.
struct Surface {
    // Must stay declared before the renderer: members are built in this order and destroyed in
    // reverse, so the renderer gets a finished surface and is gone before that surface is freed.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface{
        SDL_CreateRGBSurfaceWithFormat(0, canvasWidth, canvasHeight, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface};
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer{
        SDL_CreateSoftwareRenderer(surface.get()), SDL_DestroyRenderer};

    // Needs canvasWidth * canvasHeight pixels. They are copied row by row because SDL may pad
    // surface rows beyond the visible width.
    explicit Surface(const std::vector<std::uint32_t>& pixels) {
        for (int y = 0; y < canvasHeight; ++y) {
            std::copy_n(pixels.begin() + y * canvasWidth, canvasWidth, row(y));
        }
    }
    // The pitch counts bytes, so the offset is added to a byte pointer before the cast to 32-bit
    // pixels.
    std::uint32_t* row(int y) {
        return reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    }
    // Leaves out any row padding, so the result compares index by index with a vector the raster
    // drew into.
    std::vector<std::uint32_t> pixels() {
        std::vector<std::uint32_t> result;
        for (int y = 0; y < canvasHeight; ++y) {
            result.insert(result.end(), row(y), row(y) + canvasWidth);
        }
        return result;
    }
};

// Opaque noise over a background, or noise with every alpha over an opaque background.
std::vector<std::uint32_t> noisePixels(int count, std::uint32_t seed, bool translucent) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // The unsigned product wraps modulo 2^32; as the factor is odd, different indices still
        // give different inputs to the noise.
        const std::uint32_t n = noise(seed + static_cast<std::uint32_t>(i) * 2654435761u);
        pixels[i] = translucent ? n : (n | 0xFF000000u);
    }
    return pixels;
}

// Vertices and indices in the form SDL_RenderGeometry takes, so both paths draw from the same
// data.
struct Batch {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    // Adds one polygon as a fan around its first point. Both lists need the same length, since uv
    // is indexed by the point's number. The white vertex colour leaves the texels unmodulated.
    void add(std::vector<SDL_FPoint> points, std::vector<SDL_FPoint> uv) {
        const int base = static_cast<int>(vertices.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            vertices.push_back({points[i], {255, 255, 255, 255}, uv[i]});
        }
        // Four points added at base 8 give the triangles 8, 9, 10 and 8, 10, 11, which share the
        // edge from 8 to 10. Fewer than three points give no triangle.
        for (int b = 1; b + 1 < static_cast<int>(points.size()); ++b) {
            indices.insert(indices.end(), {base, base + b, base + b + 1});
        }
    }
};

// Triangles of every orientation and size, on and off the canvas, at whole and fractional
// positions, and fans that share edges, all with texture coordinates inside the texture.
Batch mixedBatch() {
    Batch batch;
    std::uint32_t seed = 17;
    // Each call advances the captured seed, so the order of calls decides the whole batch; the
    // braced initialisers below keep it fixed, as they evaluate left to right. Both bounds can
    // occur: a remainder of 0 gives low, 9999 gives high.
    const auto next = [&](float low, float high) {
        seed = noise(seed + 1);
        return low + (high - low) * static_cast<float>(seed % 10000) / 9999.0f;
    };
    // The remainders of i combine the variants: even fans have whole positions and 3 or 5 corners,
    // odd ones fractional positions and 4 or 6.
    for (int i = 0; i < 60; ++i) {
        const bool whole = i % 2 == 0;
        std::vector<SDL_FPoint> points;
        std::vector<SDL_FPoint> uv;
        const int corners = 3 + i % 4;
        const SDL_FPoint centre{next(-20, canvasWidth + 20), next(-20, canvasHeight + 20)};
        const float radius = next(0.5f, 45);
        for (int c = 0; c < corners; ++c) {
            // The jitter is at most 0.6 of a corner's step, so corners keep their order around the
            // centre. Every third fan runs the other way round, which gives both windings.
            const float angle = 6.2831853f * (c + next(0, 0.6f)) / corners * (i % 3 == 0 ? -1.0f : 1.0f);
            SDL_FPoint p{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
            // Flooring can move corners of a small fan onto the same point, so the batch may also
            // hold triangles without area.
            if (whole) {
                p = {std::floor(p.x), std::floor(p.y)};
            }
            points.push_back(p);
            uv.push_back({next(0, 1), next(0, 1)});
        }
        batch.add(points, uv);
    }
    return batch;
}

// A refused batch fails the running test but does not stop it: the caller goes on with an empty
// list.
std::vector<RasterTriangle> prepared(const Batch& batch) {
    const std::optional<std::vector<RasterTriangle>> triangles =
        rendererRaster(batch.vertices, batch.indices, textureSide, textureSide);
    EXPECT_TRUE(triangles) << "the batch draws no rectangle";
    return triangles.value_or(std::vector<RasterTriangle>{});
}

// What the software renderer draws of the batch, textured with `texels`, over `background`.
std::vector<std::uint32_t> rendererPicture(const Batch& batch, const std::vector<std::uint32_t>& texels,
                                           const std::vector<std::uint32_t>& background, const SDL_Rect& clip) {
    Surface target(background);
    SDL_Texture* texture = SDL_CreateTexture(target.renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, textureSide, textureSide);
    EXPECT_NE(texture, nullptr) << SDL_GetError();
    // The pitch is in bytes: 64 texels of 4 bytes make 256 per row.
    SDL_UpdateTexture(texture, nullptr, texels.data(), textureSide * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(target.renderer.get(), &clip);
    EXPECT_EQ(SDL_RenderGeometry(target.renderer.get(), texture, batch.vertices.data(),
                                 static_cast<int>(batch.vertices.size()), batch.indices.data(),
                                 static_cast<int>(batch.indices.size())),
              0)
        << SDL_GetError();
    // SDL may hold draw commands in a queue until the present, so the surface is read only after
    // it.
    SDL_RenderPresent(target.renderer.get());
    // Has to happen while the renderer lives, because destroying a renderer frees its textures
    // too; target goes only at the end of the function.
    SDL_DestroyTexture(texture);
    return target.pixels();
}

// The background is taken by value: the raster draws in place on this copy, and the caller's
// vector stays usable for the other path.
std::vector<std::uint32_t> rasterPicture(const Batch& batch, const std::vector<std::uint32_t>& texels,
                                         std::vector<std::uint32_t> background, const SDL_Rect& clip,
                                         unsigned threads) {
    rasterTriangles(prepared(batch), {texels.data(), textureSide, textureSide}, background.data(), canvasWidth,
                    {0, 0}, clip, threads);
    return background;
}

TEST(TriangleRaster, QuotientsWithoutDivisionEqualFloorDivision) {
    // Values at, just below and just above multiples, where a product by the reciprocal rounds
    // to the wrong side, up to and beyond the largest value exact in double precision.
    for (const std::int64_t divisor : {std::int64_t{1}, std::int64_t{3}, std::int64_t{49}, std::int64_t{40961},
                                       std::int64_t{6700417}, std::int64_t{1} << 40}) {
        const double reciprocal = 1.0 / static_cast<double>(divisor);
        for (const std::int64_t multiple :
             {std::int64_t{0}, std::int64_t{1}, std::int64_t{99991}, std::int64_t{1} << 30,
              (std::int64_t{1} << 52) / divisor, (std::int64_t{1} << 58) / divisor}) {
            for (const std::int64_t offset : {-1, 0, 1}) {
                // For the divisor 2^40 the limit is 2^20, so the multiple 2^30 is skipped; its
                // product, 2^70, would not fit 64 bits.
                if (multiple > (std::int64_t{1} << 60) / divisor) {
                    continue;  // beyond any sum of the raster
                }
                const std::int64_t value = multiple * divisor + offset;
                // Happens for multiple 0 with offset -1; floorQuotient is tested on values from 0
                // up only.
                if (value < 0) {
                    continue;
                }
                const FloorQuotient q = floorQuotient(value, divisor, reciprocal);
                // For example 99991 * 49 - 1 = 4899558 must give the quotient 99990 and the
                // remainder 48, not 99991 and -1.
                EXPECT_EQ(q.quotient, floorDiv(value, divisor)) << value << " / " << divisor;
                EXPECT_EQ(q.remainder, value - q.quotient * divisor) << value << " / " << divisor;
            }
        }
    }
    // Stepping through negative and positive values by steps of either sign.
    for (const auto& [start, step, divisor] : std::vector<std::array<std::int64_t, 3>>{
             {-50, 7, 6}, {41, -9, 4}, {-3, -1, 5}, {0, 13, 13}, {-1000, 333, 1}}) {
        FloorStep stepped(start, step, divisor);
        for (std::int64_t i = 0; i < 40; ++i) {
            // From -50 by 7 over 6 the values start -9, -8, -6: rounding goes down, where plain
            // integer division would start at -8.
            ASSERT_EQ(stepped.value(), floorDiv(start + i * step, divisor)) << start << " + " << i << " * " << step;
            stepped.next();
        }
    }
}

TEST(TriangleRaster, DrawsWhatTheSoftwareRendererDraws) {
    const Batch batch = mixedBatch();
    struct Case {
        const char* name;
        bool translucent;
        SDL_Rect clip;
    };
    const Case cases[] = {
        {"opaque texels, whole canvas", false, {0, 0, canvasWidth, canvasHeight}},
        {"blended texels, whole canvas", true, {0, 0, canvasWidth, canvasHeight}},
        {"opaque texels, clipped", false, {13, 7, 91, 60}},
        {"blended texels, a one-pixel strip", true, {40, 0, 1, canvasHeight}},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint32_t> texels = noisePixels(textureSide * textureSide, 3, c.translucent);
        const std::vector<std::uint32_t> background = noisePixels(canvasWidth * canvasHeight, 9, false);
        const std::vector<std::uint32_t> truth = rendererPicture(batch, texels, background, c.clip);
        // Guards against an empty success: two untouched backgrounds would also be equal. The
        // strip has only 120 pixels in all, hence its lower bound.
        ASSERT_GT(differingPixels(truth, background), c.clip.w == 1 ? 20u : 2000u) << c.name << ": the batch draws";
        EXPECT_EQ(differingPixels(rasterPicture(batch, texels, background, c.clip, 1), truth), 0u) << c.name;
    }
}

TEST(TriangleRaster, ThreadsDrawWhatOneThreadDraws) {
    const Batch batch = mixedBatch();
    // Translucent texels make the result depend on how often and in which order a pixel is drawn,
    // so a row drawn by two bands would show.
    const std::vector<std::uint32_t> texels = noisePixels(textureSide * textureSide, 5, true);
    std::vector<std::uint32_t> background(static_cast<std::size_t>(canvasWidth) * canvasHeight, 0xFF102030u);
    const SDL_Rect whole{0, 0, canvasWidth, canvasHeight};
    const std::vector<RasterTriangle> triangles = prepared(batch);
    const auto draw = [&](unsigned threads) {
        std::vector<std::uint32_t> pixels = background;
        // The parts write into one vector without a lock, so each must keep to the rows that
        // rowBlock gives it.
        runParts(threads, [&](unsigned part, unsigned parts) {
            const RowBlock rows = rowBlock(canvasHeight, part, parts);
            rasterTriangleRows(triangles, {texels.data(), textureSide, textureSide}, pixels.data(), canvasWidth,
                               {0, 0}, whole, static_cast<int>(rows.first), static_cast<int>(rows.last));
        });
        return pixels;
    };
    const std::vector<std::uint32_t> one = draw(1);
    for (const unsigned threads : {2u, 3u, 8u}) {
        EXPECT_EQ(draw(threads), one) << threads << " bands";
    }
    // The bands above are split by hand; this run leaves the split to rasterTriangles and must
    // give the same picture.
    EXPECT_EQ(rasterPicture(batch, texels, background, whole, 8), one);
}

TEST(TriangleRaster, RectanglePairsAreLeftOutOrRefusedAsTheRendererTakesThem) {
    const std::vector<SDL_FPoint> uv{{0.1f, 0.1f}, {0.9f, 0.1f}, {0.9f, 0.9f}, {0.1f, 0.9f}};
    struct Case {
        const char* name;
        std::vector<SDL_FPoint> points;
        std::optional<std::size_t> drawn;  // triangles drawn as triangles, none when refused
    };
    // In the last case the first triangle has an area of 400, yet 0 are expected: the pair is left
    // out as a whole, not just its flat second half.
    const std::vector<Case> cases = {
        {"a slanted quadrilateral", {{10, 10}, {50, 20}, {40, 60}, {5, 40}}, 2},
        {"an upright rectangle with an area", {{10, 10}, {50, 10}, {50, 60}, {10, 60}}, std::nullopt},
        {"a degenerate triangle after a real one", {{60, 20}, {20, 61}, {20, 41}, {60, 20}}, 0},
    };
    for (const Case& c : cases) {
        Batch batch;
        batch.add(c.points, uv);
        const std::optional<std::vector<std::size_t>> drawn = rendererTriangles(batch.vertices, batch.indices);
        // Stops the test on a mismatch, because c.drawn is dereferenced below once drawn holds a
        // value.
        ASSERT_EQ(drawn.has_value(), c.drawn.has_value()) << c.name;
        if (!drawn) {
            continue;
        }
        EXPECT_EQ(drawn->size(), *c.drawn) << c.name;
        const std::vector<std::uint32_t> texels = noisePixels(textureSide * textureSide, 7, false);
        const std::vector<std::uint32_t> background(static_cast<std::size_t>(canvasWidth) * canvasHeight, 0xFF000000u);
        const SDL_Rect whole{0, 0, canvasWidth, canvasHeight};
        // The count alone does not show that leaving triangles out is right; the renderer's own
        // picture of the same batch does.
        EXPECT_EQ(differingPixels(rasterPicture(batch, texels, background, whole, 1),
                            rendererPicture(batch, texels, background, whole)),
                  0u)
            << c.name;
    }
}

}  // namespace
}  // namespace zalvek
