/*
 * Copies a renderer's pixels through a temporary surface to disk, throwing SDL's error text when a
 * step fails.
 */
#pragma once

#include <SDL.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace zalvek {

// Reads the whole render target and writes it as a 32-bit BMP file.
inline void screenshot(SDL_Renderer* renderer, int width, int height, const std::string& path) {
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888),
        SDL_FreeSurface);
    if (!surface) {
        throw std::runtime_error(SDL_GetError());
    }
    // The null rectangle asks for everything, so width and height must cover the target or the
    // copy overruns the surface.
    if (SDL_RenderReadPixels(renderer, nullptr, surface->format->format, surface->pixels,
                             surface->pitch) != 0) {
        throw std::runtime_error(SDL_GetError());
    }
    // The final 1 has SDL close the file stream.
    if (SDL_SaveBMP_RW(surface.get(), SDL_RWFromFile(path.c_str(), "wb"), 1) != 0) {
        throw std::runtime_error(SDL_GetError());
    }
}

}  // namespace zalvek
