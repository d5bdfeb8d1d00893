#pragma once

#include "layers/MapLayer.hpp"

#include <SDL.h>

namespace zalvek {

// The hovered target's outline and the path the selected unit would take there.
class PathPreviewLayer final : public MapLayer {
public:
    bool shown(const Client& client) const override;
    void draw(const Client& client, const LayerCanvas& canvas) override;
    // The hovered target's outline and an arrow along the path the unit would take there.
    static void renderPathPreview(const Client& client, SDL_Renderer* renderer);
};

}  // namespace zalvek
