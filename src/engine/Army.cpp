// Movement rules: entering costs, the reachable fields of a unit and carrying out a move.

#include "Army.hpp"
#include "FieldQueue.hpp"
#include "FieldTable.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <stdexcept>
#include <utility>

namespace zalvek {

namespace {

// Looks up units, prices terrain and works out which fields a unit can enter. move checks the
// order first, then takes the costs from reachable and the way from movementPath, and changes the
// unit only when both have succeeded. A negative entering cost means impassable throughout. Once a
// unit has moved or attacked, it stays where it is until refresh clears both flags.
MoveResult refused(const char* message) { return {false, message, {}, 0}; }

}  // namespace

// The result points into units_, so it is valid only until a unit is added or erased; an unknown
// id gives nullptr.
const Unit* Army::find(int id) const {
    const auto found = std::find_if(units_.begin(), units_.end(), [id](const Unit& u) { return u.id == id; });
    return found == units_.end() ? nullptr : &*found;
}

// std::as_const selects the const lookup, and the cast takes off only the const added there, since
// this method already has write access to the army.
Unit* Army::findMutable(int id) { return const_cast<Unit*>(std::as_const(*this).find(id)); }

const Unit* Army::at(Hex field) const {
    const auto found =
        std::find_if(units_.begin(), units_.end(), [field](const Unit& u) { return u.position == field; });
    return found == units_.end() ? nullptr : &*found;
}

int Army::terrainCost(const UnitType& type, Tile tile) {
    // Water is decided before the cost table is read: only a road on a bridge carries a unit
    // across, at road cost.
    if (tile.terrain == Terrain::Water) {
        return tile.road && tile.bridge ? type.roadCost : -1;
    }
    const int cost = type.costs.at(static_cast<std::size_t>(tile.terrain));
    // Tested before the road, so a road does not open terrain that is barred to the type. With
    // road cost 1, a field of cost 3 becomes 1, but a field of cost -1 stays -1.
    if (cost < 0) {
        return -1;
    }
    return tile.road ? type.roadCost : cost;
}

MovementRange Army::reachable(const Map& map, int id) const {
    MovementRange range;
    const Unit* unit = find(id);
    if (unit == nullptr || !map.contains(unit->position)) {
        return range;
    }
    const Hex start = unit->position;
    // Leftover points do not count here: a unit that has acted gets a range holding just its own
    // field at cost 0.
    if (unit->moved || unit->attacked) {
        range[start] = {0, start};
        return range;
    }
    // Every other unit blocks its field; a table keeps the test cheap on large armies.
    FieldTable<bool> blocked(units_.size());
    for (const Unit& other : units_) {
        if (&other != unit) {
            blocked.tryEmplace(other.position, true);
        }
    }
    const UnitType& kind = type(*unit);

    // There are 3n(n+1)+1 hexes within n steps, so 5 points give 91. Loaded types pay at least 1
    // per step, which makes this the upper limit of fields reached.
    FieldTable<PathNode> nodes(static_cast<std::size_t>(3 * unit->remaining * (unit->remaining + 1) + 1));
    nodes.tryEmplace(start, {0, start});
    FieldQueue queue;
    queue.push(0, start);
    while (!queue.empty()) {
        const auto [cost, field] = queue.pop();
        // A field is queued again when a cheaper way to it turns up. If it was queued at 5 and
        // later at 3, its node holds 3 and the entry for 5 is dropped here.
        if (nodes.find(field)->cost != cost) {
            continue;
        }
        std::array<Hex, 6> around;
        const int count = map.adjacent(field, around);
        for (const Hex next : std::span(around.data(), static_cast<std::size_t>(count))) {
            if (blocked.find(next) != nullptr) {
                continue;
            }
            const int step = terrainCost(kind, map.at(next));
            if (step < 0) {
                continue;
            }
            const int total = cost + step;
            if (total > unit->remaining) {
                continue;
            }
            // Ruling out a field that already costs no more is cheaper than the river lookup.
            PathNode* node = nodes.find(next);
            // An equal cost also counts as no improvement, so the first predecessor found for that
            // cost is kept.
            if ((node != nullptr && total >= node->cost) || !map.riverCrossingOpen(field, next)) {
                continue;
            }
            *nodes.tryEmplace(next, {}).first = {total, field};
            queue.push(total, next);
        }
    }
    // Filled in key order, so every insertion lands at the end of the ordered map.
    std::vector<std::pair<Hex, PathNode>> entries;
    entries.reserve(nodes.size());
    nodes.forEach([&entries](Hex field, const PathNode& node) { entries.emplace_back(field, node); });
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return HexLess{}(a.first, b.first); });
    for (const auto& entry : entries) {
        range.emplace_hint(range.end(), entry);
    }
    return range;
}

// Follows the previous links back from the goal and reverses the result. A goal outside the range
// gives an empty path; a goal equal to the start gives that one field.
std::vector<Hex> movementPath(const MovementRange& range, Hex start, Hex goal) {
    std::vector<Hex> path;
    Hex current = goal;
    if (!range.contains(goal)) {
        return path;
    }
    // A path without repeats has at most range.size() fields, so this bound ends the walk even if
    // the links form a loop.
    while (path.size() <= range.size()) {
        path.push_back(current);
        if (current == start) {
            std::reverse(path.begin(), path.end());
            return path;
        }
        const auto entry = range.find(current);
        if (entry == range.end()) {
            return {};
        }
        current = entry->second.previous;
    }
    return {};
}

MoveResult Army::move(const Map& map, int id, Hex target) {
    Unit* unit = findMutable(id);
    if (unit == nullptr) {
        return refused("Einheit nicht gefunden");
    }
    if (!map.contains(target)) {
        return refused("Ziel ausserhalb der Karte");
    }
    if (unit->attacked) {
        return refused("Nach Angriff keine Bewegung");
    }
    if (unit->moved) {
        return refused("Einheit wurde bereits bewegt");
    }
    if (unit->position == target) {
        return refused("Einheit steht bereits hier");
    }
    if (at(target) != nullptr) {
        return refused("Zielfeld ist belegt");
    }
    const MovementRange range = reachable(map, id);
    const auto entry = range.find(target);
    if (entry == range.end()) {
        return refused("Ziel nicht erreichbar");
    }
    // Must run before the position is overwritten, because the unit's old field is where the
    // backward walk stops.
    std::vector<Hex> path = movementPath(range, unit->position, target);
    if (path.empty()) {
        return refused("Kein gueltiger Weg");
    }
    const int cost = entry->second.cost;
    unit->position = target;
    // Cannot fall below zero, since reachable leaves out fields that cost more than the remaining
    // points.
    unit->remaining -= cost;
    unit->moved = true;
    return {true, "Bewegung ausgefuehrt", std::move(path), cost};
}

void Army::refresh(Unit& unit) const {
    unit.remaining = type(unit).movement;
    unit.moved = false;
    unit.attacked = false;
}

// Refreshes the units of both sides, whereas Battle::endTurn refreshes only the side about to
// play.
void Army::refreshMovement() {
    for (Unit& unit : units_) {
        refresh(unit);
    }
}

}  // namespace zalvek
