#pragma once

#include "Sdl.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

// Writing a streaming texture's pixels in place, without a buffer of one's own and its copy.
namespace zalvek {

// The rows of a raster in memory: pixel (x, y) at pixels[y * stride + x].
struct PixelRows {
    std::uint32_t* pixels;
    std::size_t stride;
};

// Copies the rectangle `r` of a buffer of `stride` pixels a row to the same place in `target`.
inline void copyRows(const std::vector<std::uint32_t>& pixels, int stride, const PixelRows& target, const SDL_Rect& r) {
    for (int y = r.y; y < r.y + r.h; ++y) {
        std::copy_n(pixels.data() + static_cast<std::ptrdiff_t>(y) * stride + r.x, r.w,
                    target.pixels + static_cast<std::size_t>(y) * target.stride + static_cast<std::size_t>(r.x));
    }
}

// A streaming texture of 32-bit pixels locked whole while the object lives; what is written
// into its rows shows once it is unlocked.
class LockedPixels {
public:
    explicit LockedPixels(SDL_Texture* texture) : texture_(texture) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
            throw std::runtime_error(SDL_GetError());
        }
        rows_ = {static_cast<std::uint32_t*>(pixels), static_cast<std::size_t>(pitch) / sizeof(std::uint32_t)};
    }
    ~LockedPixels() { SDL_UnlockTexture(texture_); }
    LockedPixels(const LockedPixels&) = delete;
    LockedPixels& operator=(const LockedPixels&) = delete;

    PixelRows rows() const { return rows_; }

private:
    SDL_Texture* texture_;
    PixelRows rows_{};
};

}  // namespace zalvek
