#pragma once

#include "raster/LayerCache.hpp"
#include "raster/LayerTiles.hpp"
#include "Sdl.hpp"

#include <SDL.h>

namespace zalvek {

// Draws a layer's whole picture into its window-sized texture: `prepare` sets the renderer up
// once the texture is the target, a new texture is cleared whole, a kept one only where it was
// drawn on (its marked tiles), and `draw` then draws clipped to `area`. False when the texture
// cannot be the target; the caller restores its render state and draws to the window instead.
template <typename Prepare, typename Draw>
bool redrawLayerTexture(SDL_Renderer* renderer, SDL_Texture* texture, LayerTexture state, const LayerTiles& drawn,
                        const SDL_Rect& area, Prepare&& prepare, Draw&& draw) {
    // The clip goes before the switch: the GL renderers otherwise keep the window's scissor for
    // an equal clip rectangle set on the texture.
    sdlCheck(SDL_RenderSetClipRect(renderer, nullptr));
    if (SDL_SetRenderTarget(renderer, texture) != 0) {
        return false;
    }
    prepare();
    sdlCheck(SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0));
    if (state == LayerTexture::Made) {
        sdlCheck(SDL_RenderSetClipRect(renderer, nullptr));
        sdlCheck(SDL_RenderClear(renderer));
    } else {
        sdlCheck(SDL_RenderSetClipRect(renderer, &area));
        for (const SDL_Rect& r : drawn.rects(area)) {
            sdlCheck(SDL_RenderFillRect(renderer, &r));
        }
    }
    sdlCheck(SDL_RenderSetClipRect(renderer, &area));
    draw();
    return true;
}

}  // namespace zalvek
