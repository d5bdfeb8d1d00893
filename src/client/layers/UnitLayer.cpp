#include "layers/UnitLayer.hpp"

#include "Client.hpp"
#include "ClientReplay.hpp"
#include "drawing/Font.hpp"
#include "drawing/FrameColors.hpp"
#include "drawing/UnitIcons.hpp"

#include <cmath>
#include <string>

namespace zalvek {

namespace {

constexpr SDL_Color strengthBar{13, 23, 26, 255};

}  // namespace

bool UnitLayer::shown(const Client& client) const { return client.unitsVisible(); }

void UnitLayer::draw(const Client& client, const LayerCanvas& canvas) { renderUnits(client, canvas.renderer); }

// Below each symbol a dark bar with the unit's strength and two squares that turn grey once
// the unit has moved or attacked this turn.
void UnitLayer::renderUnits(const Client& client, SDL_Renderer* renderer) {
    if (!client.unitsVisible()) {
        return;
    }
    const Army& army = client.world.army;
    const int size = client.unitVisualSize();
    const int textScale = size >= 40 ? 2 : 1;
    const int square = textScale == 2 ? 6 : 4;
    for (const Unit& unit : shownUnits(client)) {
        const UnitClass kind = army.type(unit).kind;
        const SDL_Color side = frame::sideColor(unit.side);
        client.unitCopies(unit, [&](Point at) {
            const int cx = static_cast<int>(std::lround(at.x));
            const int cy = static_cast<int>(std::lround(at.y));
            drawUnitIcon(renderer, kind, unit.side, cx, cy, size, client.selectedUnit == unit.id);
            const int left = Client::unitBounds(at, size).x;
            const int barTop = cy + (7 * size) / 16;
            rect(renderer, {left, barTop, size, Client::unitBarHeight(size)}, strengthBar);
            text(renderer, left + 3, barTop + 2, std::to_string(unit.strength), ink, textScale);
            const int y = barTop + 4;
            rect(renderer, {left + size - 2 * square - 6, y, square, square}, unit.moved ? muted : side);
            rect(renderer, {left + size - square - 3, y, square, square}, unit.attacked ? muted : gold);
        });
    }
}

}  // namespace zalvek
