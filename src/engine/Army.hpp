#pragma once

#include "Hex.hpp"
#include "Map.hpp"

#include <array>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace zalvek {

enum class UnitClass : int {
    Tank = 0,
    Infantry = 1,
    Recon = 2,
};

struct UnitType {
    std::string id;
    std::string name;
    UnitClass kind = UnitClass::Tank;
    int movement = 0;
    int roadCost = 1;
    int attackSoft = 7;
    int attackHard = 6;
    int defense = 6;
    int range = 1;
    int maxAmmo = 8;
    // Cost of entering a field, indexed by Terrain; -1 is impassable.
    std::array<int, terrainCount> costs{};
};

struct Unit {
    int id = 0;
    int side = 0;  // 0 Blue (the player), 1 Red (the computer)
    int type = 0;  // index into the army's type list
    int remaining = 0;
    std::string name;
    Hex position;
    bool moved = false;
    int strength = 10;
    int ammo = 8;
    bool attacked = false;
    bool operator==(const Unit&) const = default;
};

struct HexLess {
    bool operator()(Hex a, Hex b) const { return a.q < b.q || (a.q == b.q && a.r < b.r); }
};

struct PathNode {
    int cost = 0;   // movement points spent from the unit's field to this one
    Hex previous;   // field this one is entered from; the start names itself
};

// Iterated by q, then r: the computer opponent breaks ties in this order.
using MovementRange = std::map<Hex, PathNode, HexLess>;

struct MoveResult {
    bool success = false;
    std::string message;
    std::vector<Hex> path;  // old field first, target last; empty on failure
    int cost = 0;
};

class Battle;

// The unit types and units of a game, and the movement rules over a map.
class Army {
public:
    static Army load(const Map& map, std::istream& input);
    static Army load(const Map& map, const std::filesystem::path& path);
    // An army of the given types and units, checked unit by unit by the rules of the file's unit
    // list (ids, sides, names, strength, ammunition, start fields); throws as the loader does.
    static Army compose(const Map& map, std::vector<UnitType> types, const std::vector<Unit>& units);
    // An army of units in the middle of a turn, as a save holds them: checked as by compose,
    // with their movement points (0 to their type's) and both flags kept.
    static Army restore(const Map& map, std::vector<UnitType> types, const std::vector<Unit>& units);

    const std::vector<UnitType>& types() const { return types_; }
    const std::vector<Unit>& units() const { return units_; }
    const Unit* find(int id) const;
    const Unit* at(Hex field) const;
    const UnitType& type(const Unit& unit) const { return types_.at(static_cast<std::size_t>(unit.type)); }

    static int terrainCost(const UnitType& type, Tile tile);
    MovementRange reachable(const Map& map, int id) const;
    MoveResult move(const Map& map, int id, Hex target);
    void refreshMovement();

private:
    friend class Battle;
    class Reader;

    static Army assemble(const Map& map, std::vector<UnitType> types, const std::vector<Unit>& units, bool fresh);
    Unit* findMutable(int id);
    // The loader's checks of a unit: its id is new here, then its start field is on the map,
    // enterable for its type and free.
    void requireNewId(int id) const;
    void place(const Map& map, Unit unit);
    // Full movement points and both flags clear, as at the start of the unit's turn.
    void refresh(Unit& unit) const;

    std::vector<UnitType> types_;
    std::vector<Unit> units_;
};

std::vector<Hex> movementPath(const MovementRange& range, Hex start, Hex goal);

}  // namespace zalvek
