#pragma once

// The renderer of the window: SDL's choice, or the one asked for on the command line; an
// OpenGL that runs on the CPU gives way to SDL's software renderer, which the CPU layers of
// the map were made for and which is several times faster there.

#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>

namespace zalvek {

enum class RendererWish { automatic, software, opengl };

// "auto", "software" or "opengl"; anything else is no wish.
std::optional<RendererWish> parseRendererWish(std::string_view text);

// The CPU rasteriser an OpenGL renderer string names (Mesa's llvmpipe, softpipe, swrast or
// a "Software Rasterizer"), or none for a graphics card.
std::optional<std::string_view> softwareRasteriser(std::string_view glRenderer);

// The renderer for the window and the log line that says which one runs and why.
struct ChosenRenderer {
    SDL_Renderer* renderer = nullptr;
    std::string description;
};

// Creates the renderer for the wish: automatic takes SDL's accelerated, vsynced choice (or
// the renderer SDL_RENDER_DRIVER names) and falls back to the software renderer; an OpenGL
// on a CPU rasteriser is replaced by the software renderer unless SDL_RENDER_DRIVER asked for
// it. An explicit wish creates that renderer or throws.
ChosenRenderer createRenderer(SDL_Window* window, RendererWish wish);

}  // namespace zalvek
