#pragma once

#include "layers/MapLayer.hpp"

#include <SDL.h>

namespace zalvek {

// The fields the selected unit can still reach this turn.
class MovementRangeLayer final : public MapLayer {
public:
    bool shown(const Client& client) const override;
    void draw(const Client& client, const LayerCanvas& canvas) override;
    // The fields the selected unit can reach, tinted green with their borders outlined.
    static void fillReachable(const Client& client, SDL_Renderer* renderer);
};

}  // namespace zalvek
