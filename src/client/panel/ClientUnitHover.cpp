// The hover card of a unit: what a player needs to judge it, an enemy above all, before an
// order; the city it stands on is named here, as the unit covers the city's label.

#include "Battle.hpp"
#include "Client.hpp"
#include "drawing/CityPlacement.hpp"
#include "drawing/Font.hpp"
#include "drawing/TerrainDisplay.hpp"
#include "panel/PanelText.hpp"

#include <string>
#include <vector>

namespace zalvek {

namespace {

constexpr std::size_t unitHoverColumns = 29;

}  // namespace

void Client::renderUnitHoverCard(SDL_Renderer* renderer, const Unit& unit) const {
    const PanelLayout::HoverCard card = layout().hoverCard;
    const bool enemy = world.battle && unit.side == 1;
    text(renderer, card.heading.x, card.heading.y, enemy ? "FEIND UNTER MAUS" : "EINHEIT UNTER MAUS", gold, 1);
    const UnitType& type = world.army.type(unit);
    const Terrain ground = gameMap().at(unit.position).terrain;
    std::vector<std::string> lines = wrapWords(unit.name, unitHoverColumns);
    if (const auto city = world.cityFields.find(cityFieldKey(gameMap(), unit.position));
        city != world.cityFields.end()) {
        lines.push_back("IN " + world.cities.at(city->second).name);
    }
    lines.push_back(type.name);
    lines.push_back("STAERKE " + std::to_string(unit.strength) + "/10  MUN " + std::to_string(unit.ammo) + "  RW " +
                    std::to_string(type.range));
    lines.push_back("DECKUNG +" + std::to_string(cover(ground)) + " " + std::string(label(ground)));
    int y = card.name.y;
    for (const std::string& line : lines) {
        text(renderer, card.name.x, y, line, ink, 1);
        y += PanelLayout::hoverLinePitch;
    }
}

}  // namespace zalvek
