#pragma once

#include "Camera.hpp"
#include "layers/MapLayer.hpp"
#include "raster/LayerCache.hpp"
#include "Sdl.hpp"

#include <SDL.h>

namespace zalvek {

// The detail lakes over the terrain: outlines finer than the map's fields, scan-converted row by
// row from zoom 7, textured per game field at detail zoom, and kept in a cache texture.
class LakeDetailsLayer final : public MapLayer {
public:
    // Only on world maps from zoom 7.
    bool shown(const Client& client) const override;
    void draw(const Client& client, const LayerCanvas& canvas) override;
    void dropCache() override;

    // The layer through its texture, redrawn only when the view or the map generation change.
    void render(const Client& client, const LayerCanvas& canvas);
    // Draws the detail lakes into the current target and returns the pixels it drew on.
    PixelBounds drawLakes(const Client& client, SDL_Renderer* renderer) const;

private:
    Texture texture_;
    CacheKey key_;
    PixelBounds bounds_;  // where the texture holds something
};

}  // namespace zalvek
