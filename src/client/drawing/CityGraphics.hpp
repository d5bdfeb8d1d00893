#pragma once

#include "Hex.hpp"
#include "Sdl.hpp"
#include "startup/BitmapFile.hpp"

#include <SDL.h>

#include <cstdint>
#include <filesystem>

namespace zalvek {

// The city marker textures: one marker for every city, and an atlas of four cells side by side
// whose markers grow with the number of inhabitants.
class CityGraphics {
public:
    static constexpr int sizeStyles = 4;
    static constexpr int cellSize = 256;

    // The single marker at `marker` and the size-class atlas at `sizes`.
    static CityGraphics load(SDL_Renderer* renderer, const std::filesystem::path& marker,
                             const std::filesystem::path& sizes) {
        CityGraphics graphics;
        graphics.texture = loadAtlas(renderer, marker, {cellSize, cellSize, true}, "Ungueltige Stadtgrafik");
        graphics.sizes = loadAtlas(renderer, sizes, {sizeStyles * cellSize, cellSize, true},
                                   "Ungueltige Stadtgroessen-Grafik");
        return graphics;
    }

    bool loaded() const { return texture != nullptr; }

    // The size class of a city: up to 19999, 99999, 999999 inhabitants, and more.
    static int sizeStyle(std::int64_t population) {
        return population < 20000 ? 0 : population < 100000 ? 1 : population < 1000000 ? 2 : 3;
    }

    // A marker of size x size pixels centred on the point: the atlas cell of style 0 to 3 when
    // the atlas is loaded, else (and for style -1) the single marker. Before anything is loaded
    // there is nothing to draw.
    void draw(SDL_Renderer* renderer, Point center, double size, int style) const {
        const SDL_FRect target{static_cast<float>(center.x - size / 2), static_cast<float>(center.y - size / 2),
                               static_cast<float>(size), static_cast<float>(size)};
        if (style >= 0 && style < sizeStyles && sizes) {
            const SDL_Rect cell{style * cellSize, 0, cellSize, cellSize};
            sdlCheck(SDL_RenderCopyF(renderer, sizes.get(), &cell, &target));
        } else if (texture) {
            sdlCheck(SDL_RenderCopyF(renderer, texture.get(), nullptr, &target));
        }
    }

private:
    Texture texture;
    Texture sizes;
};

}  // namespace zalvek
