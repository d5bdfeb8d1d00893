// Orders of the player: select, move, attack, end the turn and restart; unit picking.

#include "Client.hpp"
#include "ClientReplay.hpp"
#include "startup/WorldStartup.hpp"

#include <malloc.h>

namespace zalvek {

// Sized for the field in layout pixels and then grown by the interface scale, so that symbols
// and counters keep their sizes beside the panel's texts on a high-resolution display.
UnitSizing Client::unitSizing() const {
    const Camera view = gameCamera();
    UnitSizing sizing = zalvek::unitSizing(sqrt3 * view.scale * view.horizontalScale / uiScale,
                                           1.5 * view.scale * view.verticalScale / uiScale);
    sizing.width *= uiScale;
    sizing.height *= uiScale;
    sizing.icon *= uiScale;
    sizing.bar *= uiScale;
    return sizing;
}

// The field decides, so a click beside a unit reaches the neighbouring field even where the
// box reaches into it; only beyond the grid's edge does a box pick its unit, the nearest centre
// winning and the earlier unit on a tie.
std::optional<int> Client::unitAt(Point screen) const {
    if (!unitsVisible() || !onMap(screen)) {
        return std::nullopt;
    }
    if (const std::optional<Hex> field = gameAt(camera.toWorld(screen))) {
        const Unit* unit = world.army.at(*field);
        return unit ? std::optional<int>(unit->id) : std::nullopt;
    }
    const UnitSizing sizing = unitSizing();
    std::optional<int> found;
    double nearest = 0;
    for (const Unit& unit : world.army.units()) {
        unitCopies(unit, [&](Point at) {
            const SDL_Rect box = unitBox(at, sizing);
            if (screen.x < box.x || screen.x >= box.x + box.w || screen.y < box.y || screen.y >= box.y + box.h) {
                return;
            }
            const double d = (screen.x - at.x) * (screen.x - at.x) + (screen.y - at.y) * (screen.y - at.y);
            if (!found || d < nearest) {
                found = unit.id;
                nearest = d;
            }
        });
    }
    return found;
}

void Client::selectUnit(int id, bool focus) {
    const Unit* unit = world.army.find(id);
    if (unit == nullptr) {
        return;
    }
    legendVisible = false;
    selectedUnit = id;
    selected = unit->position;
    selectedCity.reset();
    const bool commandable =
        unit->side == 0 && (!world.battle || (!world.battle->finished() && world.battle->activeSide() == 0));
    range = commandable ? world.army.reachable(gameMap(), id) : MovementRange{};
    movementMessage.clear();
    if (focus) {
        centerOn(gameWorld(unit->position), 18);
    }
    updateHover();
}

// The next Blue unit after the selected one that can still move or attack this turn (every
// unit without a battle), wrapping round.
void Client::nextUnit() {
    std::vector<int> ids;
    for (const Unit& unit : world.army.units()) {
        if (!world.battle || (unit.side == 0 && canStillAct(unit))) {
            ids.push_back(unit.id);
        }
    }
    if (ids.empty()) {
        movementMessage = "Keine Einheit mehr bereit - Enter beendet den Zug";
        return;
    }
    const auto current = selectedUnit ? std::find(ids.begin(), ids.end(), *selectedUnit) : ids.end();
    const auto after = [&] {
        if (current != ids.end()) {
            return current + 1 == ids.end() ? ids.front() : *(current + 1);
        }
        // A selected unit that can no longer act: the first one after it in army order.
        const auto& units = world.army.units();
        const auto chosen = std::find_if(units.begin(), units.end(),
                                         [&](const Unit& u) { return selectedUnit && u.id == *selectedUnit; });
        for (auto it = chosen == units.end() ? units.end() : chosen + 1; it != units.end(); ++it) {
            if (std::find(ids.begin(), ids.end(), it->id) != ids.end()) {
                return it->id;
            }
        }
        return ids.front();
    };
    selectUnit(after(), true);
}

void Client::moveTo(Hex target) {
    if (!selectedUnit) {
        return;
    }
    const int id = *selectedUnit;
    const Unit* unit = world.army.find(id);
    if (world.battle && (unit == nullptr || unit->side != 0)) {
        range.clear();
        movementMessage = "Rot wird von der KI gesteuert";
        return;
    }
    const MoveResult result =
        world.battle ? world.battle->move(gameMap(), world.army, id, target) : world.army.move(gameMap(), id, target);
    movementMessage = result.message;
    if (result.success) {
        selected = world.army.find(id)->position;
    }
    range = world.battle && world.battle->finished() ? MovementRange{} : world.army.reachable(gameMap(), id);
}

void Client::attackUnit(int defender) {
    if (!selectedUnit || !world.battle) {
        return;
    }
    const CombatResult result = world.battle->attack(gameMap(), world.army, *selectedUnit, defender);
    movementMessage = result.message;
    if (const Unit* attacker = world.army.find(*selectedUnit)) {
        selected = attacker->position;
        range = world.army.reachable(gameMap(), attacker->id);
    } else {
        selectedUnit.reset();
        selected.reset();
        range.clear();
    }
    if (world.battle->finished()) {
        range.clear();
    }
    updateHover();
}

// Takes back Blue's newest move of this turn and selects the unit on its old field again.
void Client::takeBackMove() {
    if (!world.battle) {
        return;
    }
    const MoveResult result = world.battle->takeBackMove(world.army);
    if (result.success) {
        if (const Unit* unit = world.army.at(result.path.back())) {
            selectUnit(unit->id, false);
        }
    }
    movementMessage = result.message;
    updateHover();
}

// Ends Blue's turn; the computer then plays all of Red's turn before control returns.
void Client::renewMovement() {
    if (!world.battle) {
        return;
    }
    if (!world.battle->endTurn(world.army, 0)) {
        movementMessage = world.battle->status();
        return;
    }
    std::vector<Unit> before = replayTurns ? world.army.units() : std::vector<Unit>{};
    std::vector<Objective> held = replayTurns ? world.battle->objectives() : std::vector<Objective>{};
    const std::size_t firstEvent = world.battle->eventCount();
    world.battle->playAi(gameMap(), world.army);
    if (replayTurns) {
        startReplay(*this, std::move(before), std::move(held), firstEvent);
    }
    selectedUnit.reset();
    range.clear();
    selected.reset();
    movementMessage = world.battle->finished() ? world.battle->status() : "KI-Zug beendet. Blau am Zug.";
    autosave(*this);
    updateHover();
}

// Reloads the map it started with, units and scenario from the data directory and starts the
// battle again, the generated one at its city again.
void Client::restartBattle() {
    if (!world.battle) {
        return;
    }
    const bool worldMap = world.map.isWorld();
    world.map = Map::load(world.mapFile.empty() ? world.dataDirectory / dataFile(Load::map) : world.mapFile);
    if (world.regularMap) {
        world.regularMap = regularGrid(world.map);
    }
    loadArmy(world.dataDirectory);
    loadScenario(world.dataDirectory);
    if (battleCity) {
        useBattleAt(*battleCity);
    }
    ++mapGeneration;
    miniTexture.reset();
    selectedUnit.reset();
    range.clear();
    selected.reset();
    saves.savedEvents.reset();
    movementMessage = "Neue Partie";
    bridgeMode = false;
    showLog = false;
    logTop.reset();
    dragging = false;
    selectUnit(1, worldMap);
    if (!worldMap) {
        fit();
    }
    // The replaced map, grid and documents were freed in pieces, many on the loader threads'
    // heaps; handing that memory back keeps the process at its first battle's size.
    malloc_trim(0);
}

}  // namespace zalvek
