/*
 * Checks a grid of square tiles that remembers which parts of a window are marked. Marks given in
 * pixels widen to whole tiles, and the grid hands them back as rectangles cut to a clip. Panning
 * shifts the grid by single pixels, so its tile edges need not stay at multiples of the tile size.
 * The tests compare coverage pixel by pixel where the way it is split into rectangles does not
 * matter.
 */
#include "raster/LayerTiles.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace zalvek {
namespace {

// Neither side is a multiple of 32: 300 is 9 tiles and 12 pixels, 200 is 6 tiles and 8 pixels, so
// the last column and row of tiles are cut by the window.
constexpr int width = 300;
constexpr int height = 200;
constexpr SDL_Rect window{0, 0, width, height};

// Which pixels of the window the rectangles cover.
std::vector<bool> covered(const std::vector<SDL_Rect>& rects) {
    // Indexed without a bounds check, so the rectangles must already be clipped to the window.
    std::vector<bool> pixels(static_cast<std::size_t>(width * height), false);
    for (const SDL_Rect& r : rects) {
        for (int y = r.y; y < r.y + r.h; ++y) {
            for (int x = r.x; x < r.x + r.w; ++x) {
                pixels[static_cast<std::size_t>(y * width + x)] = true;
            }
        }
    }
    return pixels;
}

TEST(LayerTiles, MarksWholeTilesAndReportsRunsWithinTheClip) {
    LayerTiles tiles;
    tiles.reset(width, height);
    EXPECT_TRUE(tiles.empty());
    EXPECT_TRUE(tiles.rects(window).empty());
    tiles.mark(5, 5, 5, 40);  // no width: nothing
    EXPECT_TRUE(tiles.empty());
    // The end is exclusive: pixels 31 and 32 lie on both sides of the tile edge at 32, and the two
    // tiles come back as one run 64 wide. Pixel (100, 70) below falls into the tile at (96, 64).
    tiles.mark(31, 10, 33, 11);  // two tiles side by side
    tiles.mark(100, 70, 101, 71);
    const std::vector<SDL_Rect> rects = tiles.rects(window);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_TRUE(SDL_RectEquals(&rects[0], std::array{SDL_Rect{0, 0, 64, 32}}.data()));
    EXPECT_TRUE(SDL_RectEquals(&rects[1], std::array{SDL_Rect{96, 64, 32, 32}}.data()));
    // The clip spans x 40 to 239 and y 20 to 69. It leaves 24 x 12 of the first run and the top 6
    // rows of the second.
    const SDL_Rect clip{40, 20, 200, 50};
    const std::vector<SDL_Rect> clipped = tiles.rects(clip);
    ASSERT_EQ(clipped.size(), 2u);
    EXPECT_TRUE(SDL_RectEquals(&clipped[0], std::array{SDL_Rect{40, 20, 24, 12}}.data()));
    EXPECT_TRUE(SDL_RectEquals(&clipped[1], std::array{SDL_Rect{96, 64, 32, 6}}.data()));
    // Marks reaching beyond the window keep to its tiles.
    tiles.mark(-50, -50, 1000, 1000);
    EXPECT_EQ(covered(tiles.rects(window)), std::vector<bool>(static_cast<std::size_t>(width * height), true));
}

TEST(LayerTiles, MarksMoveExactlyWithThePicture) {
    // Pans of all signs and sizes, some adding up to whole tiles and beyond: after each, the
    // window's covered pixels are exactly those covered before, the grid's tiles beyond the
    // window included, moved by the pan.
    const std::vector<std::pair<int, int>> pans{{8, 3},   {8, 3},    {-5, 0},  {0, -40}, {33, 31},
                                                {-64, 2}, {-1, -1}, {100, 7}, {-8, -3}, {-90, 60}};
    constexpr int margin = LayerTiles::size;
    // One tile more on each side than the window, since marks out there can be panned into view
    // and must be known before the move.
    const SDL_Rect grid{-margin, -margin, width + 2 * margin, height + 2 * margin};
    const auto coveredAt = [](const std::vector<SDL_Rect>& rects, int x, int y) {
        const SDL_Point p{x, y};
        return std::any_of(rects.begin(), rects.end(), [&](const SDL_Rect& r) { return SDL_PointInRect(&p, &r); });
    };
    LayerTiles tiles;
    tiles.reset(width, height);
    tiles.mark(40, 40, 90, 70);
    tiles.mark(200, 150, 230, 200);
    for (const auto& [dx, dy] : pans) {
        SCOPED_TRACE(::testing::Message() << "pan " << dx << ", " << dy);
        const std::vector<SDL_Rect> before = tiles.rects(grid);
        tiles.move({dx, dy});
        const std::vector<SDL_Rect> after = tiles.rects(window);
        int differing = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The pixel now at x was at x - dx before. After the pan by 100, columns 0 to 67
                // come from beyond the margin, where nothing counts as covered, so they must be
                // unmarked.
                differing += coveredAt(after, x, y) != coveredAt(before, x - dx, y - dy);
            }
        }
        EXPECT_EQ(differing, 0);
        // Marks after a move land in the moved grid.
        tiles.mark(150, 100, 151, 101);
        EXPECT_TRUE(coveredAt(tiles.rects(window), 150, 100));
    }
}

TEST(LayerTiles, AddsTheMarksOfAnotherGridInEitherAlignment) {
    LayerTiles a;
    a.reset(width, height);
    a.mark(10, 10, 20, 20);
    LayerTiles b = a;
    b.mark(250, 150, 260, 160);
    LayerTiles same = a;
    same.add(b);
    EXPECT_EQ(covered(same.rects(window)), covered(b.rects(window))) << "same grid: tile for tile";
    LayerTiles moved;
    moved.reset(width, height);
    // Puts the tile edges out of line with those of b, whose tiles then straddle tiles of this
    // grid. Whole tiles must be marked, so more than b's pixels may be covered and the loop checks
    // one direction only.
    moved.move({13, 7});
    moved.add(b);
    const std::vector<bool> union_ = covered(moved.rects(window));
    const std::vector<bool> wanted = covered(b.rects(window));
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        ASSERT_TRUE(!wanted[i] || union_[i]) << "another grid: every pixel it covers";
    }
}

}  // namespace
}  // namespace zalvek
