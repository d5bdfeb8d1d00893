// The side panel: minimap slot, unit list or terrain legend, selection card, field line,
// hover card and turn button.

#include "Client.hpp"
#include "drawing/Font.hpp"
#include "drawing/FrameColors.hpp"
#include "drawing/TerrainDisplay.hpp"
#include "drawing/TerrainIcons.hpp"
#include "drawing/UnitIcons.hpp"
#include "panel/PanelText.hpp"
#include "panel/TerrainEffects.hpp"

namespace zalvek {

namespace {

constexpr std::size_t hoverColumns = 29;
// The large names of the unit and city cards: characters 12 pixels apart that end inside the panel.
constexpr std::size_t cardNameColumns = 19;

constexpr int listIconSize = 24;
constexpr int legendIconSize = 34;
// A row's name line holds as many characters as end inside the row's box.
constexpr std::size_t rowNameColumns(int boxWidth) {
    return static_cast<std::size_t>(boxWidth - PanelLayout::unitTextIndent + 1) / 6;
}

}  // namespace

int Client::objectivesTop() const {
    const int lines = world.battle ? static_cast<int>(world.battle->objectives().size()) : 0;
    const PanelLayout parts = layout();
    return std::min(parts.objectiveTop, parts.lastObjectiveLine - PanelLayout::objectivePitch * (lines - 1));
}

// Every unit when all rows end above the objectives; otherwise pages of as many rows as leave
// room for the note line. Pages do not overlap, so a click on a shown row keeps the page.
Client::UnitListWindow Client::unitListWindow() const {
    const std::vector<Unit>& units = world.army.units();
    const int bottom = objectivesTop();
    const SDL_Rect row = layout().firstUnitRow;
    // How many row slots fit when the last one is followed by `tail` more pixels.
    const auto fitting = [&](int tail) {
        return static_cast<std::size_t>(std::max(1, (bottom - tail - row.y) / PanelLayout::unitRowPitch));
    };
    // The last row's box ends short of its slot.
    if (units.size() <= fitting(row.h - PanelLayout::unitRowPitch)) {
        return {0, units.size(), 0};
    }
    const std::size_t page = fitting(PanelLayout::unitNoteOffset + PanelLayout::unitNoteRoom);
    const auto chosen = std::find_if(units.begin(), units.end(),
                                     [&](const Unit& unit) { return selectedUnit == unit.id; });
    const std::size_t index = chosen == units.end() ? 0 : static_cast<std::size_t>(chosen - units.begin());
    const std::size_t first = index / page * page;
    const std::size_t rows = std::min(page, units.size() - first);
    return {first, rows, units.size() - rows};
}

void Client::renderPanel(SDL_Renderer* renderer) const {
    const PanelLayout parts = layout();
    rect(renderer, parts.panel, frame::panel);
    text(renderer, parts.overviewTitle.x, parts.overviewTitle.y, "WELTUEBERSICHT", gold, 2);
    renderMini(renderer);
    text(renderer, parts.minimapHelp.x, parts.minimapHelp.y, "MINIMAP: KLICK  H: LOG  B: BAU", muted, 1);
    if (legendVisible) {
        renderLegend(renderer);
    } else {
        renderUnitPanel(renderer);
    }
    // A hovered bridge has its own card in place of the field line and the hover card.
    if (!hoveredBridge) {
        renderFieldLine(renderer);
        if (world.map.isWorld()) {
            renderHoverCard(renderer);
        }
    } else {
        drawBridgeInfo(renderer);
    }
    renderTurnButton(renderer);
}

// Every terrain with its icon, name, movement costs and cover, in terrain order.
void Client::renderLegend(SDL_Renderer* renderer) const {
    const PanelLayout parts = layout();
    text(renderer, parts.listTitle.x, parts.listTitle.y, "GELAENDE  -  L", gold, 2);
    TerrainIcons icons(terrainArt.get());
    // Icons may reach a little into the next row, as their corners are blank.
    const int iconSize = std::min(legendIconSize, parts.legendPitch + 3);
    for (int t = 0; t < terrainCount; ++t) {
        const Terrain terrain = static_cast<Terrain>(t);
        const int down = t * parts.legendPitch;
        const Point centre{static_cast<double>(parts.legendIcon.x), static_cast<double>(down + parts.legendIcon.y)};
        if (terrain == Terrain::City) {
            cityGraphics.draw(renderer, centre, iconSize, -1);
        } else {
            icons.add(terrain, centre, iconSize, 0);
        }
        text(renderer, parts.legendLabel.x, down + parts.legendLabel.y, label(terrain), ink, 1);
        text(renderer, parts.legendLabel.x, down + parts.legendEffects.y, terrainEffects(world.army.types(), terrain),
             muted, 1);
    }
    icons.draw(renderer);
    text(renderer, parts.legendRivers.x, parts.legendRivers.y, "BLAU: FLUESSE / UFER  VIOLETT: GRENZEN", muted, 1);
    text(renderer, parts.legendClose.x, parts.legendClose.y, "L: LEGENDE SCHLIESSEN  K: GRENZEN", muted, 1);
}

void Client::renderUnitPanel(SDL_Renderer* renderer) const {
    const PanelLayout parts = layout();
    text(renderer, parts.listTitle.x, parts.listTitle.y, "EINHEITEN  -  U", gold, 2);
    renderUnitList(renderer);
    if (world.battle) {
        int y = objectivesTop();
        for (const Objective& objective : world.battle->objectives()) {
            text(renderer, parts.column, y, objective.name + ": " + (objective.owner == 1 ? "ROT" : "BLAU"), gold, 1);
            y += PanelLayout::objectivePitch;
        }
    }
    if (const Unit* unit = selectedUnit ? world.army.find(*selectedUnit) : nullptr) {
        renderUnitCard(renderer, *unit);
        return;
    }
    const PanelLayout::UnitPrompt& prompt = parts.prompt;
    text(renderer, prompt.title.x, prompt.title.y, "EINHEIT WAEHLEN", gold, 2);
    text(renderer, prompt.list.x, prompt.list.y, "LISTE ODER TASTE U", ink, 1);
    text(renderer, prompt.kinds.x, prompt.kinds.y, "PANZER - INFANTERIE", muted, 1);
    text(renderer, prompt.scouts.x, prompt.scouts.y, "AUFKLAERUNG", muted, 1);
    renderCityCard(renderer);
}

// One row per unit of the shown window, in army order; a moved unit's status line is muted.
void Client::renderUnitList(SDL_Renderer* renderer) const {
    const PanelLayout parts = layout();
    const UnitListWindow window = unitListWindow();
    for (std::size_t row = 0; row < window.rows; ++row) {
        const Unit& unit = world.army.units()[window.first + row];
        const SDL_Rect box = parts.unitRow(static_cast<int>(row));
        const int y = box.y;
        const bool chosen = selectedUnit == unit.id;
        rect(renderer, box, chosen ? frame::selectedRow : frame::row);
        drawUnitIcon(renderer, world.army.type(unit).kind, unit.side, box.x + PanelLayout::unitIconInset, y + box.h / 2,
                     listIconSize, chosen);
        const int textLeft = box.x + PanelLayout::unitTextIndent;
        const std::vector<std::string> name = unitRowName(unit.name, rowNameColumns(box.w));
        const PanelLayout::RowLines& lines = name.size() == 1 ? PanelLayout::oneNameLine : PanelLayout::twoNameLines;
        for (std::size_t i = 0; i < name.size(); ++i) {
            text(renderer, textLeft, y + lines.name[i], name[i], ink, 1);
        }
        const char* state = unit.attacked ? "  ANGRIFF" : unit.moved ? "  BEWEGT" : "  BEREIT";
        text(renderer, textLeft, y + lines.status,
             "STAERKE " + std::to_string(unit.strength) + "  MUN " + std::to_string(unit.ammo) + state,
             unit.moved ? muted : frame::sideColor(unit.side), 1);
    }
    if (window.hidden > 0) {
        text(renderer, parts.column, parts.unitRow(static_cast<int>(window.rows)).y + PanelLayout::unitNoteOffset,
             "+" + std::to_string(window.hidden) + " WEITERE - U: NAECHSTE", muted, 1);
    }
}

// What the selected unit can do; over an enemy of a Blue unit the expected losses of an attack.
std::string Client::orderHint(const Unit& unit) const {
    const std::optional<int> target = world.battle && unit.side == 0 ? unitAt(mouse) : std::nullopt;
    if (target && world.army.find(*target)->side != unit.side) {
        const AttackPreview preview = world.battle->preview(gameMap(), world.army, unit.id, *target);
        if (!preview.legal) {
            return preview.message;
        }
        return "VERLUST ZIEL " + lossRange(preview.defenderMin, preview.defenderMax) + " / EIGEN " +
               lossRange(preview.attackerMin, preview.attackerMax);
    }
    return unit.side == 1     ? "GEGNERISCHE EINHEIT"
           : unit.attacked    ? "ANGRIFF VERBRAUCHT"
           : unit.moved       ? "BEWEGT - ANGRIFF MOEGLICH"
                              : "GRUENE FELDER ERREICHBAR";
}

// A Red unit in a battle takes no orders, so its card shows no order help; a unit shows no
// movement left once it has moved or attacked, as it moves once per turn.
void Client::renderUnitCard(SDL_Renderer* renderer, const Unit& unit) const {
    const PanelLayout::SelectionCard card = layout().selection;
    const UnitType& type = world.army.type(unit);
    const bool commandable = !world.battle || unit.side == 0;
    const int remaining = unit.moved || unit.attacked ? 0 : unit.remaining;
    text(renderer, card.title.x, card.title.y, "AUSWAHL", gold, 2);
    text(renderer, card.name.x, card.name.y, shortened(unit.name, cardNameColumns), ink, 2);
    text(renderer, card.movement.x, card.movement.y,
         "BEWEGUNG " + std::to_string(remaining) + "/" + std::to_string(type.movement), ink, 2);
    text(renderer, card.strength.x, card.strength.y,
         "STAERKE " + std::to_string(unit.strength) + "/10  MUNITION " + std::to_string(unit.ammo), muted, 1);
    text(renderer, card.order.x, card.order.y, orderHint(unit), muted, 1);
    if (commandable) {
        text(renderer, card.clickHelp.x, card.clickHelp.y, "KLICK: ZIEHEN / FEIND ANGREIFEN", muted, 1);
    }
    text(renderer, card.escapeHelp.x, card.escapeHelp.y, "ESC: EINHEIT ABWAEHLEN", muted, 1);
}

// The hovered city, else the selected one; without a city the selected field.
void Client::renderCityCard(SDL_Renderer* renderer) const {
    const PanelLayout::CityCard card = layout().cityCard;
    const std::optional<std::size_t> shown = hoveredCity ? hoveredCity : selectedCity;
    if (shown) {
        const City& city = world.cities.at(*shown);
        text(renderer, card.name.x, card.name.y, shortened(city.name, cardNameColumns), ink, 2);
        text(renderer, card.size.x, card.size.y,
             "GROESSE " + std::to_string(city.sizeClass) + "  EW " + std::to_string(city.population), muted, 1);
        text(renderer, card.economy.x, card.economy.y,
             "INDUSTRIE " + std::to_string(city.industry) + "  INFRA " + std::to_string(city.infrastructure) +
                 "  FEST " + std::to_string(city.fortification),
             muted, 1);
        if (world.map.isWorld() && world.battle) {
            text(renderer, card.battle.x, card.battle.y, "G: SCHLACHT HIER", gold, 1);
        }
    } else if (selected) {
        text(renderer, card.field.x, card.field.y,
             "Q " + std::to_string(selected->q) + " R " + std::to_string(selected->r), ink, 1);
    }
}

void Client::renderFieldLine(SDL_Renderer* renderer) const {
    if (!onMap(mouse)) {
        return;
    }
    if (const std::optional<Hex> field = gameAt(camera.toWorld(mouse))) {
        const PanelLayout::FieldLine line = layout().fieldLine;
        text(renderer, line.position.x, line.position.y,
             "FELD " + std::to_string(field->q) + " / " + std::to_string(field->r), muted, 1);
        text(renderer, line.terrain.x, line.terrain.y, label(gameMap().at(*field).terrain), muted, 1);
    }
}

// Names what lies under the mouse; a unit beats everything, a city beats a river, a river beats
// the waters, and those beat an urban field and the plain country.
void Client::renderHoverCard(SDL_Renderer* renderer) const {
    if (const std::optional<int> unit = unitAt(mouse)) {
        renderUnitHoverCard(renderer, *world.army.find(*unit));
        return;
    }
    const PanelLayout::HoverCard card = layout().hoverCard;
    const std::optional<Hex> field = onMap(mouse) ? gameAt(camera.toWorld(mouse)) : std::nullopt;
    const bool urban = field && gameMap().at(*field).terrain == Terrain::City;
    const std::string_view waterHeading = waterHoverHeading();
    const std::string_view heading = hoveredCity             ? "STADT UNTER MAUS"
                                     : hoveredRiver          ? "FLUSS UNTER MAUS"
                                     : !waterHeading.empty() ? waterHeading
                                     : urban                 ? "STADTGEBIET"
                                                             : "LAND UNTER MAUS";
    text(renderer, card.heading.x, card.heading.y, heading, gold, 1);

    const bool water = hoveredLake || hoveredSea || hoveredInlandWater || hoveredNationalWater;
    const bool plainCountry = hoveredCountry && !hoveredCity && !hoveredRiver && !water && !urban;
    std::string name = "-";
    if (hoveredCity) {
        name = world.cities.at(*hoveredCity).name;
    } else if (hoveredRiver) {
        name = *hoveredRiver;
    } else if (hoveredLake) {
        name = *hoveredLake;
    } else if (hoveredInlandWater) {
        name = "Name nicht erfasst";
    } else if (hoveredSea) {
        name = *hoveredSea;
    } else if (hoveredNationalWater) {
        name = "Name nicht erfasst";
    } else if (urban) {
        name = hoveredUrbanCity ? world.cities.at(*hoveredUrbanCity).name : "Stadtgebiet - Ortsname fehlt";
    } else if (hoveredCountry) {
        name = world.countries.entries.at(*hoveredCountry).name;
    }
    // A plain country's name stands beside its flag.
    const SDL_Point start = plainCountry ? card.nameBesideFlag : card.name;
    int y = start.y;
    for (const std::string& piece : wrapWords(name, hoverColumns)) {
        text(renderer, start.x, y, piece, ink, 1);
        y += PanelLayout::hoverLinePitch;
    }
    renderHoverCountry(renderer, plainCountry);
    renderDisputedArea(renderer);
}

void Client::renderTurnButton(SDL_Renderer* renderer) const {
    const PanelLayout parts = layout();
    rect(renderer, parts.turnButton, frame::button);
    const char* label = !world.battle              ? "KARTENBETRACHTER"
                        : replay                   ? "ROT ZIEHT ..."
                        : world.battle->finished() ? "NEUE PARTIE (N)"
                                                   : "ZUG BEENDEN (ENTER)";
    text(renderer, parts.turnLabel.x, parts.turnLabel.y, label, ink, 1);
}

}  // namespace zalvek
