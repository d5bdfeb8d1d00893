#pragma once

#include "Camera.hpp"
#include "Sdl.hpp"

#include <SDL.h>

// Map layers kept in a transparent, window-sized texture between frames.
namespace zalvek {

// Draws a layer of the map area through its cache texture: draw() runs into the cleared
// texture, clipped to `area`, only when `current` differs from the key the texture holds, and
// the texture is then copied over the frame within `area`. Without render targets, or while
// the texture cannot be made, draw() runs straight into the frame.
template <typename Draw>
void renderCachedLayer(SDL_Renderer* renderer, Texture& texture, CacheKey& drawnFor, const CacheKey& current,
                       SDL_Rect area, Draw&& draw) {
    if (!SDL_RenderTargetSupported(renderer)) {
        draw();
        return;
    }
    bool dirty = !(drawnFor == current);
    if (!texture || drawnFor.width != current.width || drawnFor.height != current.height) {
        texture.reset();
        texture.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, current.width,
                                        current.height));
        if (!texture) {
            draw();  // the next frame tries again
            return;
        }
        sdlCheck(SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND));
        drawnFor.width = current.width;
        drawnFor.height = current.height;
        dirty = true;
    }
    if (dirty) {
        // The caller's clip goes before the switch: the GL renderers otherwise keep the window's
        // scissor for an equal clip rectangle set on the texture.
        sdlCheck(SDL_RenderSetClipRect(renderer, nullptr));
        sdlCheck(SDL_SetRenderTarget(renderer, texture.get()));
        sdlCheck(SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0));
        sdlCheck(SDL_RenderClear(renderer));
        sdlCheck(SDL_RenderSetClipRect(renderer, &area));
        draw();
        sdlCheck(SDL_SetRenderTarget(renderer, nullptr));
        drawnFor = current;
    }
    sdlCheck(SDL_RenderSetClipRect(renderer, &area));
    sdlCheck(SDL_RenderCopy(renderer, texture.get(), nullptr, nullptr));
}

}  // namespace zalvek
