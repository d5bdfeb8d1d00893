#pragma once

#include "DataFileText.hpp"
#include "Sdl.hpp"

#include <SDL.h>

#include <filesystem>
#include <stdexcept>
#include <string>

// The bitmap atlases of the data directory, read like every data file: opened, parsed, and every
// failure reported with the file's path.
namespace zalvek {

// The pixel size an atlas must have. A translucent atlas needs an alpha channel and is drawn
// blended and linearly scaled, since it is drawn at every size; an opaque one is copied pixel
// for pixel.
struct AtlasShape {
    int width = 0;
    int height = 0;
    bool translucent = false;
};

// The texture of an atlas in memory; `invalid` is thrown for pixels of another shape.
inline Texture atlasTexture(SDL_Renderer* renderer, SDL_Surface& surface, AtlasShape shape, const char* invalid) {
    if (surface.w != shape.width || surface.h != shape.height || (shape.translucent && surface.format->Amask == 0)) {
        throw std::runtime_error(invalid);
    }
    Texture texture(SDL_CreateTextureFromSurface(renderer, &surface));
    if (!texture) {
        throw std::runtime_error(SDL_GetError());
    }
    if (shape.translucent) {
        sdlCheck(SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND));
        sdlCheck(SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear));
    }
    return texture;
}

// Reads the BMP file at `path` and returns what `make` builds from its pixels. A missing file,
// anything but a regular file or an unreadable file throws "Grafik nicht lesbar: " and the path; a file SDL
// cannot read throws the path, ": Keine lesbare BMP-Datei" and SDL's reason, pixels `make`
// rejects the path, ": " and the reason.
template <typename Make>
auto loadBitmap(const std::filesystem::path& path, Make&& make) {
    return loadNamed(path, [&](const std::filesystem::path& file) {
        SDL_RWops* stream = isDataFile(file, maxDataFileBytes) ? SDL_RWFromFile(file.string().c_str(), "rb") : nullptr;
        if (stream == nullptr) {
            throw std::runtime_error("Grafik nicht lesbar: " + file.string());
        }
        const Surface surface(SDL_LoadBMP_RW(stream, 1), SDL_FreeSurface);
        if (!surface) {
            throw std::runtime_error(std::string("Keine lesbare BMP-Datei (") + SDL_GetError() + ")");
        }
        return make(*surface);
    });
}

// The texture of the atlas file at `path`, checked as atlasTexture checks it.
inline Texture loadAtlas(SDL_Renderer* renderer, const std::filesystem::path& path, AtlasShape shape,
                         const char* invalid) {
    return loadBitmap(path, [&](SDL_Surface& surface) { return atlasTexture(renderer, surface, shape, invalid); });
}

}  // namespace zalvek
