#pragma once

#include <SDL.h>

#include <memory>
#include <stdexcept>
#include <string>

// Small helpers for SDL calls: an owning texture handle and the failure check.
namespace zalvek {

struct TextureDeleter {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};

using Texture = std::unique_ptr<SDL_Texture, TextureDeleter>;

// A failing SDL call on a drawing or loading path throws with SDL's message.
inline void sdlCheck(int status) {
    if (status != 0) {
        throw std::runtime_error(SDL_GetError());
    }
}

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

}  // namespace zalvek
