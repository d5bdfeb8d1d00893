#pragma once

// The window in drawable pixels: on a high-resolution display the desktop may count the window's
// size and the mouse in larger points than the pixels drawn, and the client works in pixels.

#include "panel/UiScale.hpp"
#include "startup/X11Density.hpp"

#include <SDL.h>

#include <cmath>

namespace zalvek {

inline SDL_Point drawableSize(SDL_Renderer* renderer) {
    SDL_Point size{0, 0};
    SDL_GetRendererOutputSize(renderer, &size.x, &size.y);
    return size;
}

// Drawable pixels per window point across and down; 1 where they agree or either is unknown.
inline SDL_FPoint pixelsPerPoint(SDL_Window* window, SDL_Renderer* renderer) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    const SDL_Point drawable = drawableSize(renderer);
    if (width <= 0 || height <= 0 || drawable.x <= 0 || drawable.y <= 0) {
        return {1, 1};
    }
    return {static_cast<float>(drawable.x) / static_cast<float>(width),
            static_cast<float>(drawable.y) / static_cast<float>(height)};
}

// The diagonal density of a display in dots per inch, else the X server's density; 0 when
// neither says.
inline double displayDpi(int display) {
    float diagonal = 0;
    if (display < 0) {
        return 0;
    }
    if (SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0 || diagonal <= 0) {
        return x11ServerDpi();
    }
    return diagonal;
}

inline double displayDpi(SDL_Window* window) {
    return displayDpi(SDL_GetWindowDisplayIndex(window));
}

// The first start's window on the display a centred window opens on, from its usable area (the
// screen without the desktop's panels) and density.
inline FirstWindow firstStartWindowOnDisplay() {
    constexpr int display = 0;
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) {
        usable = {0, 0, 0, 0};
    }
    return firstStartWindow({usable.w, usable.h}, displayDpi(display));
}

// The window's smallest size, in window points, that gives the drawable minimum of the scale.
inline void setMinimumSize(SDL_Window* window, SDL_Renderer* renderer, int scale) {
    const SDL_FPoint ratio = pixelsPerPoint(window, renderer);
    const WindowSize minimum = minimumDrawableSize(scale);
    SDL_SetWindowMinimumSize(window, static_cast<int>(std::ceil(minimum.width / ratio.x)),
                             static_cast<int>(std::ceil(minimum.height / ratio.y)));
}

// The event with its window sizes and mouse positions in drawable pixels, as the client takes them.
inline void toDrawable(SDL_Event& event, SDL_Renderer* renderer) {
    Uint32 windowId = 0;
    switch (event.type) {
    case SDL_WINDOWEVENT:
        windowId = event.window.windowID;
        break;
    case SDL_MOUSEMOTION:
        windowId = event.motion.windowID;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        windowId = event.button.windowID;
        break;
    default:
        return;
    }
    SDL_Window* window = windowId != 0 ? SDL_GetWindowFromID(windowId) : nullptr;
    if (window == nullptr) {
        return;
    }
    const SDL_FPoint ratio = pixelsPerPoint(window, renderer);
    if (ratio.x == 1 && ratio.y == 1) {
        return;
    }
    if (event.type == SDL_WINDOWEVENT) {
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            const SDL_Point size = drawableSize(renderer);
            event.window.data1 = size.x;
            event.window.data2 = size.y;
        }
        return;
    }
    const auto scaled = [](Sint32& value, float factor) { value = static_cast<Sint32>(std::lround(value * factor)); };
    if (event.type == SDL_MOUSEMOTION) {
        scaled(event.motion.x, ratio.x);
        scaled(event.motion.y, ratio.y);
        scaled(event.motion.xrel, ratio.x);
        scaled(event.motion.yrel, ratio.y);
    } else {
        scaled(event.button.x, ratio.x);
        scaled(event.button.y, ratio.y);
    }
}

}  // namespace zalvek
