#pragma once

#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

namespace zalvek {

// What a failed screenshot says: the path, then the library's or the system's reason.
inline std::runtime_error screenshotError(const std::string& path, const std::string& reason) {
    return std::runtime_error("Bildschirmfoto kann nicht gespeichert werden: " + path + " (" + reason + ")");
}

// Reads the whole render target and writes it as a 32-bit BMP file. The picture goes to a new
// temporary file beside the path, which then replaces the path: a half-written file never takes
// its place, and a symbolic link at the path is replaced, not followed onto another file.
inline void screenshot(SDL_Renderer* renderer, int width, int height, const std::string& path) {
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888),
        SDL_FreeSurface);
    if (!surface) {
        throw screenshotError(path, SDL_GetError());
    }
    if (SDL_RenderReadPixels(renderer, nullptr, surface->format->format, surface->pixels,
                             surface->pitch) != 0) {
        throw screenshotError(path, SDL_GetError());
    }
    const std::string temporary = path + ".tmp-" + std::to_string(getpid());
    // A new file only: whatever lies at the temporary name, a link included, is left alone.
    const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        throw screenshotError(path, std::strerror(errno));
    }
    FILE* file = fdopen(descriptor, "wb");
    if (file == nullptr) {
        const std::string reason = std::strerror(errno);
        close(descriptor);
        std::remove(temporary.c_str());
        throw screenshotError(path, reason);
    }
    if (SDL_SaveBMP_RW(surface.get(), SDL_RWFromFP(file, SDL_TRUE), 1) != 0) {
        const std::string reason = SDL_GetError();
        std::remove(temporary.c_str());
        throw screenshotError(path, reason);
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::remove(temporary.c_str());
        throw screenshotError(path, error.message());
    }
}

}  // namespace zalvek
