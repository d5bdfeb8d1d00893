#pragma once

#include "Hex.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

// How a unit shows at the on-screen size of its field: the full symbol with its strength bar,
// a compact counter in its side's colour, or nothing. The box it fills is centred on the
// field's centre and stays a gap inside the field's width and its row step, so the boxes of
// neighbouring fields never overlap.
namespace zalvek {

enum class UnitForm { Hidden, Counter, Symbol };

struct UnitSizing {
    UnitForm form = UnitForm::Hidden;
    int width = 0;
    int height = 0;
    // The symbol's side and the strength bar below it; 0 for a counter.
    int icon = 0;
    int bar = 0;
};

namespace unit_size {

inline constexpr int maxIcon = 48;
// Below this symbol size the strength and the two state squares no longer fit the bar, and a
// counter shows instead.
inline constexpr int minIcon = 28;
// Below this field width in pixels no unit is drawn or picked.
inline constexpr double counterField = 4;
// The pixel left free between the boxes of neighbouring fields.
inline constexpr int gap = 1;
// A counter is never wider than this, and at most this share of its width high.
inline constexpr int maxCounter = 30;
inline constexpr double counterHeightRatio = 0.7;

// The bar carries the strength in the font's double size from this symbol size on; below it
// the single size keeps "10" clear of the state squares.
inline constexpr bool largeText(int icon) { return icon >= 44; }
inline constexpr int barHeight(int icon) { return largeText(icon) ? 18 : 11; }
// The bar covers the symbol's lowest sixteenth, where only its shadow lies.
inline constexpr int barTop(int icon) { return icon - icon / 16; }
inline constexpr int symbolHeight(int icon) { return barTop(icon) + barHeight(icon); }

}  // namespace unit_size

// The form and box of a unit on a field `fieldWidth` pixels wide whose rows lie `rowStep`
// pixels apart.
inline UnitSizing unitSizing(double fieldWidth, double rowStep) {
    using namespace unit_size;
    if (!(fieldWidth >= counterField)) {
        return {};
    }
    const int width = static_cast<int>(std::floor(fieldWidth)) - gap;
    const int height = static_cast<int>(std::floor(rowStep)) - gap;
    for (int icon = std::min(maxIcon, width); icon >= minIcon; --icon) {
        if (symbolHeight(icon) <= height) {
            return {UnitForm::Symbol, icon, symbolHeight(icon), icon, barHeight(icon)};
        }
    }
    const int counter = std::min(width, maxCounter);
    const int counterHeight =
        std::max(1, std::min(height, static_cast<int>(std::lround(counter * counterHeightRatio))));
    return {UnitForm::Counter, counter, counterHeight, 0, 0};
}

// The unit's box centred on its field's centre on the screen.
inline SDL_Rect unitBox(Point centre, const UnitSizing& sizing) {
    return {static_cast<int>(std::lround(centre.x)) - sizing.width / 2,
            static_cast<int>(std::lround(centre.y)) - sizing.height / 2, sizing.width, sizing.height};
}

}  // namespace zalvek
