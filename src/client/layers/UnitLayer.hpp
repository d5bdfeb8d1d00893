#pragma once

#include "layers/MapLayer.hpp"

#include <SDL.h>

namespace zalvek {

// Every unit's symbol with its strength bar.
class UnitLayer final : public MapLayer {
public:
    bool shown(const Client& client) const override;
    void draw(const Client& client, const LayerCanvas& canvas) override;
    // Every unit's symbol with its strength bar at each visible copy of its field.
    static void renderUnits(const Client& client, SDL_Renderer* renderer);
};

}  // namespace zalvek
