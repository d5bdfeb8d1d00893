#pragma once

#include "Hex.hpp"

#include <SDL.h>

namespace zalvek {

// A vertex of untextured geometry at a screen point.
inline SDL_Vertex screenVertex(Point p, SDL_Color color) {
    return {{static_cast<float>(p.x), static_cast<float>(p.y)}, color, {0, 0}};
}

}  // namespace zalvek
