#pragma once

#include "Camera.hpp"
#include "Sdl.hpp"
#include "WorkerThreads.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

// Pictures of the map area computed on the CPU: their streaming texture, and moving one by a
// pan by whole pixels.
namespace zalvek {

// A w x h texture for pixels computed on the CPU, all opaque: copied without blending, which
// shows the same for less work.
inline Texture opaqueStreamingTexture(SDL_Renderer* renderer, int w, int h) {
    Texture texture(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h));
    if (!texture) {
        throw std::runtime_error(SDL_GetError());
    }
    sdlCheck(SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_NONE));
    return texture;
}

// Moves a w x h picture by the pan in place; what the pan uncovers keeps stale pixels.
inline void shiftPixels(std::vector<std::uint32_t>& pixels, int w, int h, PixelPan pan) {
    const int columns = w - std::abs(pan.dx);
    const int from = std::max(0, -pan.dx);
    const int to = std::max(0, pan.dx);
    const auto moveRow = [&](int y) {
        std::uint32_t* row = pixels.data() + static_cast<std::ptrdiff_t>(y) * w;
        const std::uint32_t* old = pixels.data() + static_cast<std::ptrdiff_t>(y - pan.dy) * w;
        std::memmove(row + to, old + from, static_cast<std::size_t>(columns) * sizeof(std::uint32_t));
    };
    // Rows move away from the side the pan uncovers, so each is read before it is overwritten.
    if (pan.dy > 0) {
        for (int y = h - 1; y >= pan.dy; --y) {
            moveRow(y);
        }
    } else {
        for (int y = 0; y < h + pan.dy; ++y) {
            moveRow(y);
        }
    }
}

// The same from one buffer into another of the same size, rows on up to `threads` threads; what
// the pan uncovers keeps what `to` held.
inline void shiftPixelsInto(const std::vector<std::uint32_t>& from, std::vector<std::uint32_t>& to, int w, int h,
                            PixelPan pan, unsigned threads = workerCount()) {
    constexpr std::size_t pixelsPerPart = 262144;
    to.resize(from.size());
    const int columns = w - std::abs(pan.dx);
    const int first = std::max(0, -pan.dx);
    const int target = std::max(0, pan.dx);
    const int top = std::max(0, pan.dy);
    const int bottom = std::min(h, h + pan.dy);
    if (columns <= 0 || top >= bottom) {
        return;
    }
    runParts(threadsFor(from.size(), pixelsPerPart, threads), [&](unsigned part, unsigned parts) {
        const RowBlock rows = rowBlock(static_cast<std::size_t>(bottom - top), part, parts);
        for (std::size_t i = rows.first; i < rows.last; ++i) {
            const int y = top + static_cast<int>(i);
            std::copy_n(from.data() + static_cast<std::ptrdiff_t>(y - pan.dy) * w + first, columns,
                        to.data() + static_cast<std::ptrdiff_t>(y) * w + target);
        }
    });
}

}  // namespace zalvek
