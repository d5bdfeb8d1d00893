// Units on the map: where a field's world copies show, whether the movement preview shows and
// the game field under the mouse; the unit, range and path layers draw them.

#include "Client.hpp"
#include "layers/MovementRangeLayer.hpp"
#include "layers/PathPreviewLayer.hpp"
#include "layers/UnitLayer.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zalvek {

// Solves screen x = view.x + columnScale * (x + copy * period) for the copies in view, both ends
// inclusive. With view.x 0, columnScale 10, x 5, period 100 and the map area ending at pixel 1920,
// it gives ceil(-0.06) = 0 and floor(1.88) = 1. The spare world unit on either side keeps fields
// whose centre lies just outside.
std::pair<int, int> Client::fieldCopies(Hex canonical) const {
    const Map& grid = gameMap();
    if (!grid.wraps()) {
        return {0, 0};
    }
    const Camera view = gameCamera();
    const double x = hexToWorld(canonical).x;
    const double columnScale = view.horizontalScale * view.scale;
    const double period = grid.period();
    return {static_cast<int>(std::ceil(((0 - view.x) / columnScale - x - 1) / period)),
            static_cast<int>(std::floor(((viewport().x + viewport().w - view.x) / columnScale - x + 1) / period))};
}

void Client::renderUnits(SDL_Renderer* renderer) const { UnitLayer::renderUnits(*this, renderer); }

bool Client::movementPreviewVisible() const {
    const Unit* unit = selectedUnit ? world.army.find(*selectedUnit) : nullptr;
    if (unit == nullptr || unit->moved || unit->attacked || !unitsVisible()) {
        return false;
    }
    // During a battle only units of side 0 get a preview, and only in that side's turn; without a
    // battle the side doesn't matter.
    if (world.battle && (world.battle->finished() || unit->side != 0 || world.battle->activeSide() != 0)) {
        return false;
    }
    // Entries of cost 0 alone offer no move to preview.
    return std::any_of(range.begin(), range.end(), [](const auto& entry) { return entry.second.cost > 0; });
}

std::optional<Hex> Client::hoveredGameField() const {
    if (!onMap(mouse)) {
        return std::nullopt;
    }
    return gameMap().canonical(worldToHex(gameCamera().toWorld(mouse)));
}

void Client::fillReachable(SDL_Renderer* renderer) const { MovementRangeLayer::fillReachable(*this, renderer); }

void Client::renderPathPreview(SDL_Renderer* renderer) const { PathPreviewLayer::renderPathPreview(*this, renderer); }

}  // namespace zalvek
