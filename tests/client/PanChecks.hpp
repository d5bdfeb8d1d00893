#pragma once

#include "Canvas.hpp"
#include "Client.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace zalvek::testing {

// Pans by whole pixels in every direction, small, in one axis, and most of the map area's size.
inline const std::vector<std::pair<int, int>> wholePixelPans = {{8, 3},   {-5, -7},   {0, 4},  {13, 0},
                                                                {-1, 1}, {-700, 2}, {3, -400}};

// Pans `panned` by each of wholePixelPans and expects draw(panned) to equal draw(truth) after
// forget(truth) dropped truth's kept picture and truth took the same camera. Returns the
// pictures drawn afresh, so a caller can tell that they show something.
template <typename Draw, typename Forget>
std::vector<std::vector<std::uint32_t>> expectPansLikeRedraws(Client& panned, Client& truth, Draw draw,
                                                              Forget forget) {
    std::vector<std::vector<std::uint32_t>> redrawn;
    draw(panned);
    for (const auto& [dx, dy] : wholePixelPans) {
        panned.camera.x += dx;
        panned.camera.y += dy;
        const std::vector<std::uint32_t> moved = draw(panned);
        truth.camera = panned.camera;
        forget(truth);
        redrawn.push_back(draw(truth));
        std::size_t differing = moved.size() == redrawn.back().size() ? 0 : moved.size();
        for (std::size_t i = 0; i < moved.size() && i < redrawn.back().size(); ++i) {
            differing += moved[i] != redrawn.back()[i];
        }
        EXPECT_EQ(differing, 0u) << "after the pan by " << dx << ", " << dy;
    }
    return redrawn;
}

}  // namespace zalvek::testing
