/*
 * Lets a test draw without a window and read the result back from memory. Drawing goes through the
 * renderer of a Canvas, while reading goes straight to the surface beneath it, and pixel() is the
 * base of the other ways to read. Coordinates are not checked and must lie on the canvas.
 * showsText draws its text on a second canvas and compares the two pixel by pixel.
 */
#pragma once

#include "drawing/Font.hpp"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zalvek {

// A black off-screen surface with a software renderer, for reading drawn pixels back.
class Canvas {
public:
    Canvas(int width, int height)
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888),
                   SDL_FreeSurface),
          renderer_(surface_ ? SDL_CreateSoftwareRenderer(surface_.get()) : nullptr, SDL_DestroyRenderer) {
        // A constructor cannot use a fatal assertion, so a failed creation is recorded as a test
        // failure and the renderer stays null.
        if (!renderer_) {
            ADD_FAILURE() << SDL_GetError();
            return;
        }
        SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer_.get());
    }

    SDL_Renderer* renderer() const { return renderer_.get(); }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }

    std::uint32_t pixel(int x, int y) const {
        // The pitch is the length of a row in bytes and may exceed the width times four, so rows
        // are stepped in bytes.
        const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
        // Dropping the alpha byte makes opaque black 0, which lit() relies on.
        return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
    }
    bool lit(int x, int y) const { return pixel(x, y) != 0; }

    // Black again, without a clip.
    void clear() const {
        // The draw colour stays black afterwards, so a test must set its own after clearing.
        SDL_RenderSetClipRect(renderer_.get(), nullptr);
        SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer_.get());
    }

    // The pixels of a region, row by row.
    std::vector<std::uint32_t> pixels(const SDL_Rect& r) const {
        std::vector<std::uint32_t> result;
        for (int y = r.y; y < r.y + r.h; ++y) {
            for (int x = r.x; x < r.x + r.w; ++x) {
                result.push_back(pixel(x, y));
            }
        }
        return result;
    }

    // The lit pixels of a region as rows of '#' and '.', for readable comparisons.
    std::string picture(int x, int y, int w, int h) const {
        // Each row ends in a line break, the last one too: a 2 by 2 region with only its top left
        // pixel lit gives "#.\n..\n".
        std::string result;
        for (int row = y; row < y + h; ++row) {
            for (int column = x; column < x + w; ++column) {
                result += lit(column, row) ? '#' : '.';
            }
            result += '\n';
        }
        return result;
    }

    std::string all() const { return picture(0, 0, width(), height()); }

private:
    // The order matters: members are destroyed in reverse, so the renderer goes before the surface
    // it draws on.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface_;
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer_;
};

// Same layout as pixel(), without alpha, so the two compare directly: {200, 40, 40} becomes
// 0xC82828.
inline std::uint32_t rgb(SDL_Color c) {
    return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

// Whether the canvas shows exactly this text at (x, y) over a plain background.
inline ::testing::AssertionResult showsText(const Canvas& screen, int x, int y, const std::string& value,
                                            SDL_Color color, int scale, SDL_Color background) {
    // A character takes 6 by 7 pixels times the scale, so two characters at scale 2 cover 24 by
    // 14.
    const int w = static_cast<int>(value.size()) * 6 * scale;
    const int h = 7 * scale;
    Canvas reference(w, h);
    // Drawn in white so that lit() finds the letters whatever colour is expected on the screen,
    // even black.
    text(reference.renderer(), 0, 0, value, {255, 255, 255, 255}, scale);
    for (int row = 0; row < h; ++row) {
        for (int column = 0; column < w; ++column) {
            const std::uint32_t expected = reference.lit(column, row) ? rgb(color) : rgb(background);
            if (screen.pixel(x + column, y + row) != expected) {
                return ::testing::AssertionFailure() << "\"" << value << "\" differs at " << x + column << ","
                                                     << y + row;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace zalvek
