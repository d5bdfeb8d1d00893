// The side panel: minimap slot, unit list or terrain legend, selection card, field line,
// hover card and turn button.

#include "Client.hpp"
#include "drawing/Font.hpp"
#include "drawing/FrameColors.hpp"
#include "panel/PanelText.hpp"
#include "drawing/TerrainDisplay.hpp"
#include "drawing/TerrainIcons.hpp"
#include "drawing/UnitIcons.hpp"

#include <array>

namespace zalvek {

namespace {

constexpr std::size_t hoverColumns = 29;

// A unit row's box; the row pitch leaves a gap below it.
constexpr int rowBoxHeight = 28;
constexpr int rowBoxWidth = 242;
constexpr int listIconSize = 24;
// A row's texts start this far right of its box's left edge; a name line holds as many
// characters as end inside the box.
constexpr int rowTextIndent = 31;
constexpr std::size_t rowNameColumns = (rowBoxWidth - rowTextIndent + 1) / 6;
// Where a row's name lines and status line stand below the row's top: a name that needs two
// lines moves up and the status line down, so three lines share the box.
struct RowLines {
    std::array<int, 2> name;
    int status;
};
constexpr RowLines oneNameLine{{7, 0}, 17};
constexpr RowLines twoNameLines{{1, 10}, 19};
// The line naming the left-out units stands this far below the top of the first free row
// slot and needs this much room above the objective lines.
constexpr int noteOffset = 2;
constexpr int noteRoom = 11;
// Up to two objective lines stand from y = 475; the last one never goes below 489, so
// further lines push the block up into the unit list instead of into the card at 500.
constexpr int objectiveLineTop = 475;
constexpr int lastObjectiveLine = 489;

}  // namespace

int Client::objectivesTop() const {
    const int lines = world.battle ? static_cast<int>(world.battle->objectives().size()) : 0;
    return std::min(objectiveLineTop, lastObjectiveLine - objectivePitch * (lines - 1));
}

// Every unit when all rows end above the objectives; otherwise pages of as many rows as leave
// room for the note line. Pages do not overlap, so a click on a shown row keeps the page.
Client::UnitListWindow Client::unitListWindow() const {
    const std::vector<Unit>& units = world.army.units();
    const int bottom = objectivesTop();
    // How many row slots fit when the last one is followed by `tail` more pixels.
    const auto fitting = [&](int tail) {
        return static_cast<std::size_t>(std::max(1, (bottom - tail - unitListTop) / unitRowHeight));
    };
    // The last row's box ends short of its slot.
    if (units.size() <= fitting(rowBoxHeight - unitRowHeight)) {
        return {0, units.size(), 0};
    }
    const std::size_t page = fitting(noteOffset + noteRoom);
    const auto chosen = std::find_if(units.begin(), units.end(),
                                     [&](const Unit& unit) { return selectedUnit == unit.id; });
    const std::size_t index = chosen == units.end() ? 0 : static_cast<std::size_t>(chosen - units.begin());
    const std::size_t first = index / page * page;
    const std::size_t rows = std::min(page, units.size() - first);
    return {first, rows, units.size() - rows};
}

void Client::renderPanel(SDL_Renderer* renderer) const {
    const int sx = width - 248;
    rect(renderer, {width - panelWidth, headerHeight, panelWidth, height - headerHeight - footerHeight}, frame::panel);
    text(renderer, sx, 103, "WELTUEBERSICHT", gold, 2);
    renderMini(renderer);
    text(renderer, sx, 251, "MINIMAP: KLICK  H: LOG  B: BAU", muted, 1);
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

// Every terrain with its icon and name, in terrain order.
void Client::renderLegend(SDL_Renderer* renderer) const {
    const int sx = width - 248;
    text(renderer, sx, 262, "GELAENDE  -  L", gold, 2);
    TerrainIcons icons(terrainArt.get());
    for (int t = 0; t < terrainCount; ++t) {
        const Terrain terrain = static_cast<Terrain>(t);
        const Point centre{width - 232.0, t * 31 + 297.0};
        if (terrain == Terrain::City) {
            cityGraphics.draw(renderer, centre, 34, -1);
        } else {
            icons.add(terrain, centre, 34, 0);
        }
        text(renderer, width - 204, t * 31 + 293, label(terrain), ink, 1);
    }
    icons.draw(renderer);
    text(renderer, sx, 631, "BLAU: FLUESSE / UFER", muted, 1);
    text(renderer, sx, 646, "L: LEGENDE SCHLIESSEN", muted, 1);
}

void Client::renderUnitPanel(SDL_Renderer* renderer) const {
    const int sx = width - 248;
    text(renderer, sx, 262, "EINHEITEN  -  U", gold, 2);
    renderUnitList(renderer);
    if (world.battle) {
        int y = objectivesTop();
        for (const Objective& objective : world.battle->objectives()) {
            text(renderer, sx, y, objective.name + ": " + (objective.owner == 1 ? "ROT" : "BLAU"), gold, 1);
            y += objectivePitch;
        }
    }
    if (const Unit* unit = selectedUnit ? world.army.find(*selectedUnit) : nullptr) {
        renderUnitCard(renderer, *unit);
        return;
    }
    text(renderer, sx, 500, "EINHEIT WAEHLEN", gold, 2);
    text(renderer, sx, 528, "LISTE ODER TASTE U", ink, 1);
    text(renderer, sx, 549, "PANZER - INFANTERIE", muted, 1);
    text(renderer, sx, 566, "AUFKLAERUNG", muted, 1);
    renderCityCard(renderer);
}

// One row per unit of the shown window, in army order; a moved unit's status line is muted.
void Client::renderUnitList(SDL_Renderer* renderer) const {
    const UnitListWindow window = unitListWindow();
    for (std::size_t row = 0; row < window.rows; ++row) {
        const Unit& unit = world.army.units()[window.first + row];
        const int y = static_cast<int>(row) * unitRowHeight + unitListTop;
        const bool chosen = selectedUnit == unit.id;
        rect(renderer, {width - 256, y, rowBoxWidth, rowBoxHeight}, chosen ? frame::selectedRow : frame::row);
        drawUnitIcon(renderer, world.army.type(unit).kind, unit.side, width - 243, y + 14, listIconSize, chosen);
        const int textLeft = width - 256 + rowTextIndent;
        const std::vector<std::string> name = unitRowName(unit.name, rowNameColumns);
        const RowLines& lines = name.size() == 1 ? oneNameLine : twoNameLines;
        for (std::size_t i = 0; i < name.size(); ++i) {
            text(renderer, textLeft, y + lines.name[i], name[i], ink, 1);
        }
        const char* state = unit.attacked ? "  ANGRIFF" : unit.moved ? "  BEWEGT" : "  BEREIT";
        text(renderer, textLeft, y + lines.status,
             "STAERKE " + std::to_string(unit.strength) + "  MUN " + std::to_string(unit.ammo) + state,
             unit.moved ? muted : frame::sideColor(unit.side), 1);
    }
    if (window.hidden > 0) {
        text(renderer, width - 248, static_cast<int>(window.rows) * unitRowHeight + unitListTop + noteOffset,
             "+" + std::to_string(window.hidden) + " WEITERE - U: NAECHSTE", muted, 1);
    }
}

// What the selected unit can do; over an enemy the expected losses of an attack.
std::string Client::orderHint(const Unit& unit) const {
    const std::optional<int> target = world.battle ? unitAt(mouse) : std::nullopt;
    if (target && world.army.find(*target)->side != unit.side) {
        const AttackPreview preview = world.battle->preview(gameMap(), world.army, unit.id, *target);
        if (!preview.legal) {
            return preview.message;
        }
        return "ZIEL -" + std::to_string(preview.defenderMin) + ".." + std::to_string(preview.defenderMax) +
               " / EIGEN -" + std::to_string(preview.attackerMin) + ".." + std::to_string(preview.attackerMax);
    }
    return unit.side == 1     ? "GEGNERISCHE EINHEIT"
           : unit.attacked    ? "ANGRIFF VERBRAUCHT"
           : unit.moved       ? "BEWEGT - ANGRIFF MOEGLICH"
                              : "GRUENE FELDER ERREICHBAR";
}

void Client::renderUnitCard(SDL_Renderer* renderer, const Unit& unit) const {
    const int sx = width - 248;
    const UnitType& type = world.army.type(unit);
    text(renderer, sx, 500, "AUSWAHL", gold, 2);
    text(renderer, sx, 527, unit.name.substr(0, 18), ink, 2);
    text(renderer, sx, 555, "BEWEGUNG " + std::to_string(unit.remaining) + "/" + std::to_string(type.movement), ink, 2);
    text(renderer, sx, 583, "STAERKE " + std::to_string(unit.strength) + "/10  MUNITION " + std::to_string(unit.ammo),
         muted, 1);
    text(renderer, sx, 605, orderHint(unit), muted, 1);
    text(renderer, sx, 622, "KLICK: ZIEHEN / FEIND ANGREIFEN", muted, 1);
    text(renderer, sx, 639, "ESC: EINHEIT ABWAEHLEN", muted, 1);
}

// The hovered city, else the selected one; without a city the selected field.
void Client::renderCityCard(SDL_Renderer* renderer) const {
    const int sx = width - 248;
    const std::optional<std::size_t> shown = hoveredCity ? hoveredCity : selectedCity;
    if (shown) {
        const City& city = world.cities.at(*shown);
        text(renderer, sx, 590, city.name.substr(0, 18), ink, 2);
        text(renderer, sx, 610,
             "GROESSE " + std::to_string(city.sizeClass) + "  EW " + std::to_string(city.population), muted, 1);
        text(renderer, sx, 624,
             "INDUSTRIE " + std::to_string(city.industry) + "  INFRA " + std::to_string(city.infrastructure) +
                 "  FEST " + std::to_string(city.fortification),
             muted, 1);
    } else if (selected) {
        text(renderer, sx, 605, "Q " + std::to_string(selected->q) + " R " + std::to_string(selected->r), ink, 1);
    }
}

void Client::renderFieldLine(SDL_Renderer* renderer) const {
    if (!onMap(mouse)) {
        return;
    }
    if (const std::optional<Hex> field = gameAt(camera.toWorld(mouse))) {
        const int sx = width - 248;
        text(renderer, sx, 655, "FELD " + std::to_string(field->q) + " / " + std::to_string(field->r), muted, 1);
        text(renderer, sx, 672, label(gameMap().at(*field).terrain), muted, 1);
    }
}

// Names what lies under the mouse; a city beats a river, a river beats the waters, and those
// beat an urban field and the plain country.
void Client::renderHoverCard(SDL_Renderer* renderer) const {
    const int sx = width - 248;
    const std::optional<Hex> field = onMap(mouse) ? gameAt(camera.toWorld(mouse)) : std::nullopt;
    const bool urban = field && gameMap().at(*field).terrain == Terrain::City;
    const std::string_view waterHeading = waterHoverHeading();
    const std::string_view heading = hoveredCity             ? "STADT UNTER MAUS"
                                     : hoveredRiver          ? "FLUSS UNTER MAUS"
                                     : !waterHeading.empty() ? waterHeading
                                     : urban                 ? "STADTGEBIET"
                                                             : "LAND UNTER MAUS";
    text(renderer, sx, 690, heading, gold, 1);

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
        name = "Stadtgebiet - Ortsname fehlt";
    } else if (hoveredCountry) {
        name = world.countries.entries.at(*hoveredCountry).name;
    }
    // A plain country's name stands beside its flag.
    const int x = plainCountry ? width - 206 : sx;
    int y = 704;
    for (const std::string& piece : wrapWords(name, hoverColumns)) {
        text(renderer, x, y, piece, ink, 1);
        y += 12;
    }
    renderHoverCountry(renderer, plainCountry);
    renderDisputedArea(renderer);
}

void Client::renderTurnButton(SDL_Renderer* renderer) const {
    rect(renderer, {width - 256, height - 78, 242, 36}, frame::button);
    const char* label = !world.battle              ? "KARTENBETRACHTER"
                        : world.battle->finished() ? "NEUE PARTIE (N)"
                                                   : "ZUG BEENDEN (ENTER)";
    text(renderer, width - 248, height - 65, label, ink, 1);
}

// The last seven entries, oldest first, over the unit list.
void Client::renderBattleLog(SDL_Renderer* renderer) const {
    if (!showLog || !world.battle) {
        return;
    }
    const int sx = width - 248;
    rect(renderer, {width - 262, 278, 254, 365}, frame::bar);
    text(renderer, sx, 290, "KAMPFPROTOKOLL - H", gold, 1);
    for (const LogLine& line : battleLogLines(world.battle->log(), 313)) {
        text(renderer, sx, line.y, line.text, ink, 1);
    }
}

}  // namespace zalvek
