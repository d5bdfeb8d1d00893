#pragma once

#include "drawing/Font.hpp"
#include "drawing/FrameColors.hpp"
#include "panel/UiScale.hpp"
#include "Sdl.hpp"

#include <SDL.h>

#include <algorithm>
#include <string_view>

namespace zalvek {

// Geometry of the loading screen's progress bar, centred in the window.
struct LoadingBar {
    static constexpr int width = 520;
    static constexpr int height = 18;
    static constexpr int frame = 2;

    static SDL_Rect outline(int windowWidth, int windowHeight) {
        return {(windowWidth - width) / 2, windowHeight / 2 + 20, width, height};
    }
    // The filled part for a progress of 0 ... 1.
    static SDL_Rect fill(int windowWidth, int windowHeight, double progress) {
        const SDL_Rect box = outline(windowWidth, windowHeight);
        const int inner = box.w - 2 * frame;
        const int filled = static_cast<int>(inner * std::clamp(progress, 0.0, 1.0) + 0.5);
        return {box.x + frame, box.y + frame, filled, box.h - 2 * frame};
    }
};

// What the window shows while the world loads: the title, the current step and a progress bar,
// in the frame's colours and the built-in font.
inline void drawLoadingScreen(SDL_Renderer* renderer, std::string_view step, double progress) {
    int width = 0;
    int height = 0;
    sdlCheck(SDL_GetRendererOutputSize(renderer, &width, &height));
    sdlCheck(SDL_SetRenderDrawColor(renderer, frame::background.r, frame::background.g,
                                    frame::background.b, 255));
    sdlCheck(SDL_RenderClear(renderer));
    // In layout pixels at the scale the window's size suggests, as the frame after it.
    const int scale = automaticUiScale(width, height, 0);
    const UiScaleScope scaled(renderer, scale);
    width = (width + scale - 1) / scale;
    height = (height + scale - 1) / scale;
    constexpr std::string_view title = "QUESSEL: KARDENFALL";
    constexpr int titleScale = 4;
    text(renderer, (width - static_cast<int>(title.size()) * 6 * titleScale) / 2, height / 2 - 90, title, ink,
         titleScale);
    text(renderer, (width - 2 * 6 * 2) / 2, height / 2 - 40, "M3", gold, 2);
    text(renderer, (width - static_cast<int>(step.size()) * 6 * 2) / 2, height / 2 - 6, step, muted, 2);
    const SDL_Rect box = LoadingBar::outline(width, height);
    rect(renderer, box, frame::button);
    const SDL_Rect inside{box.x + LoadingBar::frame, box.y + LoadingBar::frame, box.w - 2 * LoadingBar::frame,
                          box.h - 2 * LoadingBar::frame};
    rect(renderer, inside, frame::bar);
    const SDL_Rect filled = LoadingBar::fill(width, height, progress);
    if (filled.w > 0) {
        rect(renderer, filled, gold);
    }
}

}  // namespace zalvek
