#pragma once

#include <SDL.h>

namespace zalvek {

// The colours of the river layer: the ribbons' bank, water and highlight, and the parts of a
// bridge glyph.
struct RiverColors {
    static constexpr SDL_Color bankColor{37, 78, 70, 255};
    static constexpr SDL_Color waterColor{47, 133, 169, 255};
    static constexpr SDL_Color highlightColor{102, 187, 211, 255};
    static constexpr SDL_Color shadowColor{33, 58, 58, 255};
    static constexpr SDL_Color abutmentColor{157, 167, 156, 255};
    static constexpr SDL_Color deckColor{184, 175, 147, 255};
    static constexpr SDL_Color centreLineColor{236, 220, 166, 255};
    static constexpr SDL_Color railColor{226, 225, 203, 255};
};

}  // namespace zalvek
