#include "layers/ObjectiveLayer.hpp"

#include "Client.hpp"
#include "ClientReplay.hpp"
#include "drawing/Font.hpp"
#include "drawing/FrameColors.hpp"

namespace zalvek {

bool ObjectiveLayer::shown(const Client& client) const { return client.world.battle.has_value(); }

// A gold-framed square in the owner's colour at every visible copy of an objective field.
void ObjectiveLayer::draw(const Client& client, const LayerCanvas& canvas) {
    SDL_Renderer* renderer = canvas.renderer;
    for (const Objective& objective : shownObjectives(client)) {
        Unit marker;
        marker.position = objective.position;
        client.unitCopies(marker, [&](Point at) {
            const int x = static_cast<int>(at.x);
            const int y = static_cast<int>(at.y);
            rect(renderer, {x - 7, y - 7, 15, 15}, gold);
            rect(renderer, {x - 5, y - 5, 11, 11}, frame::sideColor(objective.owner == 1 ? 1 : 0));
            if (client.camera.scale >= 4) {
                text(renderer, x + 10, y - 18, objective.name, gold, 1);
            }
        });
    }
}

}  // namespace zalvek
