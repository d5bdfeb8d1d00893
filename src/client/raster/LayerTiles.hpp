#pragma once

#include "Camera.hpp"
#include "Sdl.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// Where a window-sized layer texture holds something, as tiles of 32 x 32 pixels. A thin line
// across the view, such as a border, has a bounding rectangle of most of the view but touches
// few tiles, so copying, clearing and uploading the marked tiles costs far less. The tiles move
// with the picture when a pan shifts it by whole pixels.
namespace zalvek {

class LayerTiles {
public:
    static constexpr int size = 32;

    // Nothing marked, for a window of this size.
    void reset(int width, int height) {
        // One column and row more than the window needs, so that the grid still covers the
        // window while its origin lies up to a tile left of and above the window's.
        columns_ = (std::max(width, 0) + size - 1) / size + 1;
        rows_ = (std::max(height, 0) + size - 1) / size + 1;
        origin_ = {0, 0};
        marked_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
    }

    // The same grid with nothing marked.
    LayerTiles cleared() const {
        LayerTiles copy;
        copy.columns_ = columns_;
        copy.rows_ = rows_;
        copy.origin_ = origin_;
        copy.marked_.assign(marked_.size(), 0);
        return copy;
    }

    bool empty() const { return std::find(marked_.begin(), marked_.end(), 1) == marked_.end(); }

    // Marks the tiles that reach into the rectangle of pixels left .. right - 1, top .. bottom - 1.
    void mark(int left, int top, int right, int bottom) {
        if (left >= right || top >= bottom) {
            return;
        }
        const int c0 = std::max(tileOf(left - origin_.x), 0);
        const int c1 = std::min(tileOf(right - 1 - origin_.x), columns_ - 1);
        const int r0 = std::max(tileOf(top - origin_.y), 0);
        const int r1 = std::min(tileOf(bottom - 1 - origin_.y), rows_ - 1);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                marked_[index(c, r)] = 1;
            }
        }
    }

    // Marks the tiles of the pixels first .. last - 1 of row y: mark for one row, as a raster
    // fills rows.
    void markRow(int y, int first, int last) {
        const int r = tileOf(y - origin_.y);
        if (first >= last || r < 0 || r >= rows_) {
            return;
        }
        const int c0 = std::max(tileOf(first - origin_.x), 0);
        const int c1 = std::min(tileOf(last - 1 - origin_.x), columns_ - 1);
        for (int c = c0; c <= c1; ++c) {
            marked_[index(c, r)] = 1;
        }
    }

    // The picture moved by the pan: the marks move with it, by whole tiles and the rest in the
    // grid's origin, so they stay exactly where the pixels went.
    void move(PixelPan pan) {
        origin_.x += pan.dx;
        origin_.y += pan.dy;
        // Back to an origin less than a tile left of and above the window's, by whole tiles.
        const int dc = floorTiles(-origin_.x);
        const int dr = floorTiles(-origin_.y);
        if (dc == 0 && dr == 0) {
            return;
        }
        origin_.x += dc * size;
        origin_.y += dr * size;
        // Tile (c, r) now covers what tile (c + dc, r + dr) covered.
        std::vector<char> moved(marked_.size(), 0);
        for (int r = 0; r < rows_; ++r) {
            for (int c = 0; c < columns_; ++c) {
                const int fromC = c + dc;
                const int fromR = r + dr;
                if (fromC >= 0 && fromC < columns_ && fromR >= 0 && fromR < rows_) {
                    moved[index(c, r)] = marked_[index(fromC, fromR)];
                }
            }
        }
        marked_ = std::move(moved);
    }

    // Marks what the other marks too: tile for tile in the same grid, else by its rectangles.
    void add(const LayerTiles& other) {
        if (other.columns_ == columns_ && other.rows_ == rows_ && other.origin_.x == origin_.x &&
            other.origin_.y == origin_.y) {
            for (std::size_t i = 0; i < marked_.size(); ++i) {
                marked_[i] = static_cast<char>(marked_[i] | other.marked_[i]);
            }
            return;
        }
        const SDL_Rect all{other.origin_.x, other.origin_.y, other.columns_ * size, other.rows_ * size};
        for (const SDL_Rect& r : other.rects(all)) {
            mark(r.x, r.y, r.x + r.w, r.y + r.h);
        }
    }

    // The marked pixels within `clip`: a rectangle for each run of marked tiles in a row of tiles.
    std::vector<SDL_Rect> rects(const SDL_Rect& clip) const {
        std::vector<SDL_Rect> result;
        for (int r = 0; r < rows_; ++r) {
            for (int c = 0; c < columns_;) {
                if (marked_[index(c, r)] == 0) {
                    ++c;
                    continue;
                }
                const int first = c;
                while (c < columns_ && marked_[index(c, r)] != 0) {
                    ++c;
                }
                const SDL_Rect run{origin_.x + first * size, origin_.y + r * size, (c - first) * size, size};
                SDL_Rect part;
                if (SDL_IntersectRect(&run, &clip, &part) == SDL_TRUE) {
                    result.push_back(part);
                }
            }
        }
        return result;
    }

private:
    // Whole tiles in a number of pixels, rounded down.
    static int floorTiles(int pixels) { return pixels >= 0 ? pixels / size : -((-pixels + size - 1) / size); }
    // The tile of a pixel that lies this many pixels right of or below the origin.
    static int tileOf(int pixels) { return floorTiles(pixels); }
    std::size_t index(int c, int r) const {
        return static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(c);
    }

    int columns_ = 0;
    int rows_ = 0;
    SDL_Point origin_{0, 0};  // the window pixel at the top left of tile (0, 0)
    std::vector<char> marked_;
};

// Copies the marked tiles within `area` of a layer's texture, whose pixel (0, 0) lies at window
// point `origin`, to their place in the current target.
inline void copyTiles(SDL_Renderer* renderer, SDL_Texture* texture, const LayerTiles& tiles, const SDL_Rect& area,
                      SDL_Point origin = {0, 0}) {
    for (const SDL_Rect& r : tiles.rects(area)) {
        const SDL_Rect source{r.x - origin.x, r.y - origin.y, r.w, r.h};
        sdlCheck(SDL_RenderCopy(renderer, texture, &source, &r));
    }
}

// Sets the marked tiles within `area` of a buffer of `stride` pixels a row, whose pixel (0, 0)
// lies at window point `origin`, to `colour`.
inline void fillTiles(std::vector<std::uint32_t>& pixels, int stride, SDL_Point origin, const LayerTiles& tiles,
                      const SDL_Rect& area, std::uint32_t colour) {
    for (const SDL_Rect& r : tiles.rects(area)) {
        for (int y = r.y; y < r.y + r.h; ++y) {
            const auto first = static_cast<std::ptrdiff_t>(y - origin.y) * stride + (r.x - origin.x);
            std::fill_n(pixels.begin() + first, r.w, colour);
        }
    }
}

}  // namespace zalvek
