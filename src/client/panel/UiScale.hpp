#pragma once

// The interface's whole-number scale: every text, box and rectangle of the window's frame is drawn
// this many drawable pixels to one pixel of its layout, so the 5 x 7 font stays readable on a
// high-resolution display. The map itself is drawn in drawable pixels at any scale.

#include "Sdl.hpp"
#include "startup/WindowSize.hpp"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

namespace zalvek {

inline constexpr int minUiScale = 1;
inline constexpr int maxUiScale = 4;
// The smallest layout, in layout pixels, that holds the frame without overlaps; a scale above 1
// needs a window of this size times the scale, so that a 16:9 screen takes scale 2 at 2560 x 1440
// and 3 at 3840 x 2160.
inline constexpr WindowSize scaledLayoutMinimum{1000, 720};
// The automatic choice takes one step of scale per this many drawable pixels of width, and one per
// this many dots per inch of the display above the common desktop density.
inline constexpr int drawableWidthPerScale = 1200;
inline constexpr double desktopDpi = 96;
// A display this far short of the next whole multiple of the desktop density still takes it.
inline constexpr double dpiRounding = 0.25;

// "N" with N a whole number from minUiScale to maxUiScale and nothing else; otherwise none.
inline std::optional<int> parseUiScale(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || text.front() == '-' || error != std::errc() || end != text.data() + text.size() ||
        value < minUiScale || value > maxUiScale) {
        return std::nullopt;
    }
    return value;
}

// The smallest drawable size of a window at the scale: the window's minimum at scale 1, the
// scaled layout minimum above.
inline constexpr WindowSize minimumDrawableSize(int scale) {
    return scale <= 1 ? minimumWindowSize
                      : WindowSize{scaledLayoutMinimum.width * scale, scaledLayoutMinimum.height * scale};
}

// The scale a display of this density suggests (0 when unknown): one step per desktop density.
inline int densityUiScale(double dpi) {
    const int byDensity = dpi > 0 ? static_cast<int>(dpi / desktopDpi + dpiRounding) : 0;
    return std::clamp(byDensity, minUiScale, maxUiScale);
}

// The scale, lowered until the layout at it fits a drawable area of this size.
inline int fittingUiScale(int scale, int drawableWidth, int drawableHeight) {
    scale = std::clamp(scale, minUiScale, maxUiScale);
    while (scale > minUiScale && (drawableWidth < minimumDrawableSize(scale).width ||
                                  drawableHeight < minimumDrawableSize(scale).height)) {
        --scale;
    }
    return scale;
}

// The scale for a drawable area of this size on a display of this density (0 when unknown): the
// larger of what the width and the density suggest, lowered until the layout fits the area.
inline int automaticUiScale(int drawableWidth, int drawableHeight, double dpi) {
    const int byWidth = drawableWidth / drawableWidthPerScale;
    return fittingUiScale(std::max(byWidth, densityUiScale(dpi)), drawableWidth, drawableHeight);
}

struct FirstWindow {
    WindowSize size;
    int scale;  // the automatic scale of a window of that size on that display
};

// The window of a first start on a display with this usable area (either side 0 when unknown)
// and density: the start size times the scale the density suggests, as far as the layout at that
// scale fits the usable area, and never larger than it.
inline FirstWindow firstStartWindow(WindowSize usable, double dpi) {
    if (usable.width <= 0 || usable.height <= 0) {
        return {startWindowSize, minUiScale};
    }
    const int scale = fittingUiScale(densityUiScale(dpi), usable.width, usable.height);
    const WindowSize scaled{startWindowSize.width * scale, startWindowSize.height * scale};
    return {{std::min(scaled.width, usable.width), std::min(scaled.height, usable.height)}, scale};
}

// While it lives, everything drawn through the renderer is given in layout pixels: SDL scales
// coordinates, rectangles, lines and the clip by the interface scale. Scale 1 leaves the renderer
// alone.
class UiScaleScope {
public:
    UiScaleScope(SDL_Renderer* renderer, int scale) : renderer_(scale > 1 ? renderer : nullptr) {
        if (renderer_ != nullptr) {
            const float factor = static_cast<float>(scale);
            sdlCheck(SDL_RenderSetScale(renderer_, factor, factor));
        }
    }
    UiScaleScope(const UiScaleScope&) = delete;
    UiScaleScope& operator=(const UiScaleScope&) = delete;
    ~UiScaleScope() {
        if (renderer_ != nullptr) {
            SDL_RenderSetScale(renderer_, 1, 1);
        }
    }

private:
    SDL_Renderer* renderer_;
};

}  // namespace zalvek
