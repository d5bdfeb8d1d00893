#pragma once

#include "Hex.hpp"
#include "layers/MapLayer.hpp"

#include <SDL.h>

namespace zalvek {

// The outline of the game field under the mouse, and the field marks other layers draw with.
class TileCursorLayer final : public MapLayer {
public:
    bool shown(const Client& client) const override;
    // From zoom 4 on a one-pixel outline of the field, below a small cross at its centre.
    void draw(const Client& client, const LayerCanvas& canvas) override;

    // The hexagon outline of field h (any copy), through the game camera when `gameplay`, else
    // the view's; thick outlines nest up to three rings one pixel apart.
    static void outline(const Client& client, SDL_Renderer* renderer, Hex h, SDL_Color color, bool thick,
                        bool gameplay);
    // Marks a game field in every visible copy of the world: outlined when zoomed in, else a
    // cross at its centre.
    static void highlight(const Client& client, SDL_Renderer* renderer, Hex canonical, SDL_Color color);
};

}  // namespace zalvek
