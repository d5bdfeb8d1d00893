/*
 * Creates the window's SDL renderer and words the log line that names it. An explicit wish goes
 * straight to one driver. The automatic path creates a renderer first, because the OpenGL renderer
 * string can only be read from a live context, and then swaps in the software renderer if that
 * string names a CPU rasteriser. Wherever creation may have failed, requireRenderer turns the null
 * into an exception.
 */
#include "startup/RendererChoice.hpp"

#include <array>
#include <stdexcept>

namespace zalvek {

namespace {

constexpr unsigned glRendererName = 0x1F01;  // GL_RENDERER

// The index of SDL's render driver of that name, or -1.
int driverIndex(std::string_view name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && name == info.name) {
            return i;
        }
    }
    return -1;
}

// Empty when SDL gives no information; createRenderer then skips the OpenGL query and keeps the
// renderer.
std::string rendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 ? info.name : "";
}

// The GL_RENDERER string of the OpenGL context the renderer has just made current.
std::string currentGlRenderer() {
    using GetString = const unsigned char* (*)(unsigned);
    // Looked up at run time through SDL; a missing function or a null string gives an empty text,
    // which callers treat as unknown.
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = getString != nullptr ? getString(glRendererName) : nullptr;
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

// The software renderer draws into the window's surface; on a CPU-only OpenGL, putting that
// surface on the screen directly is cheaper than through an OpenGL texture.
SDL_Renderer* createSoftware(SDL_Window* window) {
    // Set before the renderer is created, because SDL reads this hint when it sets up the window's
    // surface.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, driverIndex("software"), 0);
}

SDL_Renderer* createOpenGl(SDL_Window* window) {
    const int index = driverIndex("opengl");
    // SDL_CreateRenderer takes -1 as any driver that fits the flags, so a failed lookup passed on
    // could yield another renderer labelled opengl.
    if (index < 0) {
        return nullptr;
    }
    return SDL_CreateRenderer(window, index, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
}

ChosenRenderer requireRenderer(SDL_Renderer* renderer, std::string_view name, const std::string& reason = "") {
    if (renderer == nullptr) {
        throw std::runtime_error("Renderer " + std::string(name) + " nicht verfuegbar: " + SDL_GetError());
    }
    return {renderer, "Renderer: " + std::string(name) + reason};
}

}  // namespace

std::optional<RendererWish> parseRendererWish(std::string_view text) {
    if (text == "auto") {
        return RendererWish::automatic;
    }
    if (text == "software") {
        return RendererWish::software;
    }
    if (text == "opengl") {
        return RendererWish::opengl;
    }
    return std::nullopt;
}

std::optional<std::string_view> softwareRasteriser(std::string_view glRenderer) {
    constexpr std::array<std::string_view, 4> rasterisers = {"llvmpipe", "softpipe", "swrast",
                                                             "Software Rasterizer"};
    // A case-sensitive substring search: "llvmpipe (256 bits)" gives "llvmpipe". The view returned
    // points at a literal, not into glRenderer, so it outlives the argument.
    for (const std::string_view rasteriser : rasterisers) {
        if (glRenderer.find(rasteriser) != std::string_view::npos) {
            return rasteriser;
        }
    }
    return std::nullopt;
}

ChosenRenderer createRenderer(SDL_Window* window, RendererWish wish) {
    if (wish == RendererWish::software) {
        return requireRenderer(createSoftware(window), "software");
    }
    if (wish == RendererWish::opengl) {
        SDL_Renderer* renderer = createOpenGl(window);
        // Without a renderer there is no context to ask, and requireRenderer throws on the null
        // next.
        const std::string gl = renderer != nullptr ? currentGlRenderer() : "";
        return requireRenderer(renderer, "opengl", gl.empty() ? "" : " (" + gl + ")");
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) {
        return requireRenderer(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE), "software");
    }
    const std::string name = rendererName(renderer);
    // Any value of the hint, which SDL also takes from the environment, keeps the renderer; the
    // log names the driver actually created.
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr) {
        return {renderer, "Renderer: " + name + " (SDL_RENDER_DRIVER)"};
    }
    // Other drivers have no OpenGL string to read.
    if (name != "opengl" && name != "opengles2") {
        return {renderer, "Renderer: " + name};
    }
    const std::string gl = currentGlRenderer();
    const std::optional<std::string_view> rasteriser = softwareRasteriser(gl);
    if (!rasteriser) {
        return {renderer, "Renderer: " + name + (gl.empty() ? "" : " (" + gl + ")")};
    }
    // SDL allows one renderer per window, so the first must go before the second is created. The
    // log then reads, for example, "Renderer: software (OpenGL waere llvmpipe)".
    SDL_DestroyRenderer(renderer);
    const std::string reason = " (OpenGL waere " + std::string(*rasteriser) + ")";
    return requireRenderer(createSoftware(window), "software", reason);
}

}  // namespace zalvek
