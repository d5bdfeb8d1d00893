#include "layers/ObjectiveLayer.hpp"

#include "Client.hpp"
#include "ClientReplay.hpp"
#include "drawing/Font.hpp"
#include "drawing/FrameColors.hpp"

namespace zalvek {

bool ObjectiveLayer::shown(const Client& client) const { return client.world.battle.has_value(); }

// A gold-framed square in the owner's colour at every visible copy of an objective field, with
// its name; both grow with the interface scale.
void ObjectiveLayer::draw(const Client& client, const LayerCanvas& canvas) {
    SDL_Renderer* renderer = canvas.renderer;
    const int u = client.uiScale;
    for (const Objective& objective : shownObjectives(client)) {
        Unit marker;
        marker.position = objective.position;
        client.unitCopies(marker, [&](Point at) {
            const int x = static_cast<int>(at.x);
            const int y = static_cast<int>(at.y);
            rect(renderer, {x - 7 * u, y - 7 * u, 15 * u, 15 * u}, gold);
            rect(renderer, {x - 5 * u, y - 5 * u, 11 * u, 11 * u}, frame::sideColor(objective.owner == 1 ? 1 : 0));
            if (client.camera.scale >= 4) {
                text(renderer, x + 10 * u, y - 18 * u, objective.name, gold, u);
            }
        });
    }
}

}  // namespace zalvek
