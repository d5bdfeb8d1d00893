#include "layers/UnitLayer.hpp"

#include "Client.hpp"
#include "ClientReplay.hpp"
#include "drawing/Font.hpp"
#include "drawing/FrameColors.hpp"
#include "drawing/UnitIcons.hpp"
#include "drawing/UnitSizing.hpp"

#include <algorithm>
#include <string>

namespace zalvek {

namespace {

constexpr SDL_Color strengthBar{13, 23, 26, 255};
// The font's digit height, the largest class mark and the space around and between them.
constexpr int digitHeight = 7;
constexpr int markWidth = 9;
constexpr int counterInset = 2;
constexpr int tinyCounter = 5;
// The symbol at the top of the box; below it a dark bar with the strength and two squares that
// turn grey once the unit has moved or attacked this turn.
void drawSymbol(SDL_Renderer* renderer, const Unit& unit, UnitClass kind, SDL_Rect box, const UnitSizing& sizing,
                bool selected) {
    const int icon = sizing.icon;
    drawUnitIcon(renderer, kind, unit.side, box.x + icon / 2, box.y + icon / 2, icon, selected);
    const bool large = unit_size::largeText(icon);
    const int textScale = large ? 2 : 1;
    const int square = large ? 6 : 4;
    const int barTop = box.y + unit_size::barTop(icon);
    rect(renderer, {box.x, barTop, icon, sizing.bar}, strengthBar);
    text(renderer, box.x + 3, barTop + 2, std::to_string(unit.strength), ink, textScale);
    const int y = barTop + 4;
    const SDL_Color side = frame::sideColor(unit.side);
    rect(renderer, {box.x + icon - 2 * square - 6, y, square, square}, unit.moved ? muted : side);
    rect(renderer, {box.x + icon - square - 3, y, square, square}, unit.attacked ? muted : gold);
}

// A block in the side's colour with a dark edge (gold when selected), the class mark at its left
// and the strength beside it, each only where it fits.
void drawCounter(SDL_Renderer* renderer, const Unit& unit, UnitClass kind, SDL_Rect box, bool selected) {
    // A counter this small is a dot in the side's colour, gold while selected: an edge would
    // leave too little colour to tell the sides apart.
    if (box.w < tinyCounter || box.h < tinyCounter) {
        rect(renderer, box, selected ? gold : frame::sideColor(unit.side));
        return;
    }
    rect(renderer, box, selected ? gold : strengthBar);
    rect(renderer, {box.x + 1, box.y + 1, box.w - 2, box.h - 2}, frame::sideColor(unit.side));
    const int markHeight = std::min(digitHeight, box.h - 2 * counterInset);
    const SDL_Rect mark{box.x + counterInset, box.y + (box.h - markHeight) / 2,
                        std::min({markWidth, box.w - 2 * counterInset, markHeight * 4 / 3}), markHeight};
    if (mark.w < 4 || mark.h < 3) {
        return;
    }
    drawUnitMark(renderer, kind, mark, strengthBar);
    const std::string strength = std::to_string(unit.strength);
    const int textWidth = 6 * static_cast<int>(strength.size()) - 1;
    const int textX = mark.x + mark.w + 1;
    if (markHeight == digitHeight && textX + textWidth <= box.x + box.w - 1) {
        text(renderer, textX, mark.y, strength, ink, 1);
    }
}

}  // namespace

bool UnitLayer::shown(const Client& client) const { return client.unitsVisible(); }

void UnitLayer::draw(const Client& client, const LayerCanvas& canvas) { renderUnits(client, canvas.renderer); }

void UnitLayer::renderUnits(const Client& client, SDL_Renderer* renderer) {
    const UnitSizing sizing = client.unitSizing();
    if (sizing.form == UnitForm::Hidden) {
        return;
    }
    const Army& army = client.world.army;
    for (const Unit& unit : shownUnits(client)) {
        const UnitClass kind = army.type(unit).kind;
        const bool selected = client.selectedUnit == unit.id;
        client.unitCopies(unit, [&](Point at) {
            const SDL_Rect box = unitBox(at, sizing);
            if (sizing.form == UnitForm::Symbol) {
                drawSymbol(renderer, unit, kind, box, sizing, selected);
            } else {
                drawCounter(renderer, unit, kind, box, selected);
            }
        });
    }
}

}  // namespace zalvek
