#pragma once

#include "Hex.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace zalvek {

// The program's emblem: a gold, pointy-topped hexagon around a blue field with a light
// centre field, on a transparent ground. Pixels are ARGB, row by row, for a square of the
// given size; edges are smoothed by 4 x 4 samples per pixel.
// The emblem's hexagons from the outside in; the scalable icon draws the same ones.
struct EmblemRing {
    double radius;  // circumradius as a share of half the size
    std::uint32_t rgb;
};
inline constexpr EmblemRing emblemRings[] = {
    {0.98, 0x1A2024}, {0.90, 0xF0C263}, {0.70, 0x2C608C}, {0.30, 0xDCE5E0}};

inline std::vector<std::uint32_t> emblemPixels(int size) {
    using Ring = EmblemRing;
    const auto& rings = emblemRings;
    // The hex distance of a point from the centre in units of the circumradius.
    const auto hexRadius = [](double x, double y) {
        const double ax = std::abs(x);
        const double ay = std::abs(y);
        return std::max(ax / (sqrt3 / 2), ax / sqrt3 + ay);
    };
    constexpr int samples = 4;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size);
    const double half = size / 2.0;
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            double r = 0, g = 0, b = 0, covered = 0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    const double x = (px + (sx + 0.5) / samples - half) / half;
                    const double y = (py + (sy + 0.5) / samples - half) / half;
                    const double d = hexRadius(x, y);
                    const Ring* inside = nullptr;
                    for (const Ring& ring : rings) {
                        inside = d <= ring.radius ? &ring : inside;
                    }
                    if (inside != nullptr) {
                        r += (inside->rgb >> 16) & 0xFF;
                        g += (inside->rgb >> 8) & 0xFF;
                        b += inside->rgb & 0xFF;
                        covered += 1;
                    }
                }
            }
            if (covered == 0) {
                continue;
            }
            const auto channel = [&](double sum) { return static_cast<std::uint32_t>(std::lround(sum / covered)); };
            const std::uint32_t alpha =
                static_cast<std::uint32_t>(std::lround(255.0 * covered / (samples * samples)));
            pixels[static_cast<std::size_t>(py) * size + px] =
                alpha << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
        }
    }
    return pixels;
}

// Gives the window the emblem as its icon.
inline void setWindowIcon(SDL_Window* window) {
    constexpr int size = 64;
    std::vector<std::uint32_t> pixels = emblemPixels(size);
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> icon(
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size, size, 32, size * 4, SDL_PIXELFORMAT_ARGB8888),
        SDL_FreeSurface);
    if (!icon) {
        throw std::runtime_error(SDL_GetError());
    }
    SDL_SetWindowIcon(window, icon.get());
}

}  // namespace zalvek
