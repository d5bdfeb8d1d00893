#pragma once

#include "drawing/RiverMesh.hpp"

#include <SDL.h>

#include <array>

namespace zalvek {

// The four meshes of the river layer, drawn in this order.
struct RiverMeshLayers {
    RiverMesh bank;
    RiverMesh water;
    RiverMesh light;
    RiverMesh bridges;

    std::array<const RiverMesh*, 4> inOrder() const { return {&bank, &water, &light, &bridges}; }

    void draw(SDL_Renderer* renderer) const {
        for (const RiverMesh* mesh : inOrder()) {
            mesh->draw(renderer);
        }
    }
};
}  // namespace zalvek
