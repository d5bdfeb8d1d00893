#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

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

// The pixels of a BMP file, read like every data file: a missing file, a directory or an
// unreadable file throws "Grafik nicht lesbar: " and the path, a file SDL cannot read the path,
// ": " and SDL's message.
inline Surface loadBitmap(const std::filesystem::path& path) {
    std::error_code error;
    SDL_RWops* file = std::filesystem::is_directory(path, error) ? nullptr : SDL_RWFromFile(path.string().c_str(), "rb");
    if (file == nullptr) {
        throw std::runtime_error("Grafik nicht lesbar: " + path.string());
    }
    Surface surface(SDL_LoadBMP_RW(file, 1), SDL_FreeSurface);
    if (!surface) {
        throw std::runtime_error(path.string() + ": " + SDL_GetError());
    }
    return surface;
}

}  // namespace zalvek
