#pragma once

#include "drawing/TerrainTexture.hpp"
#include "Hex.hpp"
#include "Map.hpp"
#include "raster/TriangleRaster.hpp"
#include "Sdl.hpp"
#include "startup/BitmapFile.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

namespace zalvek {

// The terrain atlas texture.
class TerrainArt {
public:
    static constexpr int atlasWidth = 1024;
    static constexpr int atlasHeight = 768;

    // The atlas at `atlas`.
    static TerrainArt load(SDL_Renderer* renderer, const std::filesystem::path& atlas) {
        return loadBitmap(atlas, [&](SDL_Surface& surface) { return fromSurface(renderer, surface); });
    }

    // An atlas from pixels in memory, such as a diagnostic atlas of flat cell colours.
    static TerrainArt fromSurface(SDL_Renderer* renderer, SDL_Surface& surface) {
        TerrainArt art;
        art.texture = atlasTexture(renderer, surface, {atlasWidth, atlasHeight, true},
                                   "Ungueltiger Gelaendeatlas oder fehlende Transparenz");
        const Surface argb(SDL_ConvertSurfaceFormat(&surface, SDL_PIXELFORMAT_ARGB8888, 0), SDL_FreeSurface);
        if (!argb) {
            throw std::runtime_error(SDL_GetError());
        }
        art.pixels.resize(static_cast<std::size_t>(atlasWidth) * atlasHeight);
        for (int y = 0; y < atlasHeight; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(argb->pixels) +
                                                                     static_cast<std::ptrdiff_t>(y) * argb->pitch);
            std::copy_n(row, atlasWidth, art.pixels.begin() + static_cast<std::ptrdiff_t>(y) * atlasWidth);
        }
        art.opaque = std::all_of(art.pixels.begin(), art.pixels.end(), [](std::uint32_t p) { return p >> 24 == 255; });
        return art;
    }

    SDL_Texture* get() const { return texture.get(); }
    // The atlas's pixels as ARGB words, for drawing on the CPU; empty without an atlas.
    TexturePixels cpuPixels() const {
        return {pixels.data(), pixels.empty() ? 0 : atlasWidth, pixels.empty() ? 0 : atlasHeight};
    }
    // Whether every pixel of the atlas is opaque, so that what is drawn with it hides what lies below.
    bool isOpaque() const { return opaque; }

private:
    Texture texture;
    std::vector<std::uint32_t> pixels;
    bool opaque = false;
};

// One batch of textured terrain triangles, collected during a frame and drawn with one call.
class TerrainIcons {
public:
    explicit TerrainIcons(SDL_Texture* atlas) : texture(atlas) {}

    // A free-standing hexagon whose corner radius is size / 2, centred on a screen point.
    void add(Terrain terrain, Point center, double size, std::uint32_t variation) {
        std::array<Point, 6> shape = corners(Hex{0, 0});
        for (Point& c : shape) {
            c = {center.x + c.x * size * 0.5, center.y + c.y * size * 0.5};
        }
        addTile(terrain, shape, variation);
    }

    void addTile(Terrain terrain, const std::array<Point, 6>& corners, std::uint32_t variation) {
        const std::array<Point, 7> uv = terrainTextureUV(corners);
        const int base = static_cast<int>(vertices.size());
        push(terrain, variation, terrainTextureFrame(corners).center, uv[0], opaque);
        for (int i = 0; i < 6; ++i) {
            push(terrain, variation, corners[i], uv[i + 1], opaque);
        }
        for (int i = 0; i < 6; ++i) {
            indices.insert(indices.end(), {base, base + 1 + i, base + 1 + (i + 1) % 6});
        }
    }

    // A convex piece of a hexagon, textured as if the whole hexagon were drawn, so the pieces of
    // one hexagon join into one continuous picture.
    void addTerrainArea(Terrain terrain, const std::array<Point, 6>& corners,
                        const std::vector<Point>& polygon, std::uint32_t variation) {
        if (polygon.size() < 3) {
            return;
        }
        const TerrainTextureFrame frame = terrainTextureFrame(corners);
        const int base = static_cast<int>(vertices.size());
        // Clipping repeats a point that lies on the clip edge. The repeat is dropped: SDL's
        // software renderer takes a degenerate triangle next to a real one for a rectangle and
        // then draws neither.
        for (const Point& p : polygon) {
            push(terrain, variation, p, frame.uv(p), opaque);
            const int count = static_cast<int>(vertices.size()) - base;
            if (count > 1 && samePosition(vertices.back(), vertices[vertices.size() - 2])) {
                vertices.pop_back();
            }
        }
        if (vertices.size() - base > 1 && samePosition(vertices.back(), vertices[base])) {
            vertices.pop_back();
        }
        const int count = static_cast<int>(vertices.size()) - base;
        if (count < 3) {
            vertices.resize(base);
            return;
        }
        for (int b = 1; b + 1 < count; ++b) {
            indices.insert(indices.end(), {base, base + b, base + b + 1});
        }
    }

    // A strip along edge `edge` of `receiving` that continues the donor hexagon's texture across
    // the edge and fades out towards the receiving centre, hiding the cut between two
    // independently laid out tiles of one terrain. Where two strips of a field meet, the later
    // one starts fainter so the corner is not covered twice as strongly.
    void addTransition(Terrain donor, const std::array<Point, 6>& receiving,
                       const std::array<Point, 6>& donating, int edge, std::uint32_t variation,
                       bool earlierAtStart, bool earlierAtEnd) {
        const TerrainTextureFrame frame = terrainTextureFrame(donating);
        const Point c = terrainTextureFrame(receiving).center;
        const Point a = receiving[edge];
        const Point b = receiving[(edge + 1) % 6];
        const auto along = [&](double t) { return Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; };
        const auto inset = [&](Point x, double m) { return Point{x.x + (c.x - x.x) * m, x.y + (c.y - x.y) * m}; };
        for (int s = 0; s < 4; ++s) {
            const Point p = along(s * 0.25);
            const Point q = along((s + 1) * 0.25);
            const Uint8 opacityP = s == 0 && earlierAtStart ? 85 : 128;
            const Uint8 opacityQ = s == 3 && earlierAtEnd ? 85 : 128;
            const std::array<std::array<Uint8, 4>, 2> alpha = {{
                {opacityP, opacityQ, Uint8(opacityQ >> 2), Uint8(opacityP >> 2)},
                {Uint8(opacityP >> 2), Uint8(opacityQ >> 2), 0, 0},
            }};
            for (int k = 0; k < 2; ++k) {
                const double m0 = k * 0.12;
                const double m1 = (k + 1) * 0.12;
                const int base = static_cast<int>(vertices.size());
                const std::array<Point, 4> band = {inset(p, m0), inset(q, m0), inset(q, m1), inset(p, m1)};
                for (int v = 0; v < 4; ++v) {
                    push(donor, variation, band[v], frame.uv(band[v]), alpha[k][v]);
                }
                indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            }
        }
    }

    void draw(SDL_Renderer* renderer) const {
        if (vertices.empty()) {
            return;
        }
        sdlCheck(SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()),
                                    indices.data(), static_cast<int>(indices.size())));
    }

    const std::vector<SDL_Vertex>& batch() const { return vertices; }
    const std::vector<int>& triangles() const { return indices; }

private:
    static constexpr Uint8 opaque = 255;

    static bool samePosition(const SDL_Vertex& a, const SDL_Vertex& b) {
        return a.position.x == b.position.x && a.position.y == b.position.y;
    }

    void push(Terrain terrain, std::uint32_t variation, Point screen, Point uv, Uint8 alpha) {
        const Point atlas = terrainAtlasCoordinate(terrain, variation, uv);
        vertices.push_back({{static_cast<float>(screen.x), static_cast<float>(screen.y)},
                            {255, 255, 255, alpha},
                            {static_cast<float>(atlas.x), static_cast<float>(atlas.y)}});
    }

    SDL_Texture* texture;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

}  // namespace zalvek
