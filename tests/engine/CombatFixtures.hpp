#pragma once

#include "Army.hpp"
#include "Battle.hpp"
#include "MapFixtures.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace zalvek {

inline void PrintTo(Hex h, std::ostream* out) { *out << "(" << h.q << ", " << h.r << ")"; }

}  // namespace zalvek

namespace zalvek::testing {

using nlohmann::json;

struct RiverSpec {
    Hex a;
    Hex b;
    bool bridge = false;
};

// An operational axial map drawn as rows of characters, row r at index r, column q at index q:
// '.' plain, 'f' forest, 'h' hills, 'm' mountain, 'c' city, 'w' water, '=' plain with road,
// '#' forest with road, 'b' water with road and bridge.
inline Map operationMap(const std::vector<std::string>& rows, const std::vector<RiverSpec>& rivers = {}) {
    json tiles = json::array();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t q = 0; q < rows[r].size(); ++q) {
            const char c = rows[r][q];
            const char* terrain = c == 'f' || c == '#' ? "forest" : c == 'h' ? "hills" : c == 'm' ? "mountain"
                                : c == 'c' ? "city" : c == 'w' || c == 'b' ? "water" : "plain";
            tiles.push_back({{"q", q}, {"r", r}, {"terrain", terrain}, {"road", c == '=' || c == '#' || c == 'b'},
                             {"bridge", c == 'b'}});
        }
    }
    json edges = json::array();
    for (const RiverSpec& river : rivers) {
        edges.push_back({{"a", {{"q", river.a.q}, {"r", river.a.r}}},
                         {"b", {{"q", river.b.q}, {"r", river.b.r}}},
                         {"bridge", river.bridge}});
    }
    const json document = {{"schema_version", 1}, {"width", rows.front().size()}, {"height", rows.size()},
                           {"name", "Gefechtsfeld"}, {"tiles", tiles}, {"river_edges", edges}};
    return mapFrom(document.dump());
}

// Three types: a tank ("pz", 6 points, range 1), infantry ("inf", 3 points) and a recon type
// with range 2 ("spw"). Mountains are impassable to all of them.
inline json unitTypes() {
    return json::parse(R"([
      {"id":"pz","name":"Panzer","class":"tank","movement":6,"road_cost":1,"attack_soft":7,"attack_hard":6,
       "defense":6,"range":1,"ammo":8,"costs":{"plain":1,"forest":2,"hills":2,"mountain":null,"city":1,
       "water":null,"farmland":1,"wetland":3,"desert":1,"ice":3,"scrub":1}},
      {"id":"inf","name":"Infanterie","class":"infantry","movement":3,"road_cost":1,"attack_soft":7,
       "attack_hard":4,"defense":6,"costs":{"plain":1,"forest":1,"hills":2,"mountain":null,"city":1,
       "water":null,"farmland":1,"wetland":2,"desert":2,"ice":3,"scrub":1}},
      {"id":"spw","name":"Spaehwagen","class":"recon","movement":8,"road_cost":1,"attack_soft":5,
       "attack_hard":3,"defense":4,"range":2,"ammo":6,"costs":{"plain":1,"forest":3,"hills":2,
       "mountain":null,"city":1,"water":null,"farmland":1,"wetland":4,"desert":1,"ice":4,"scrub":1}}])");
}

inline json unitAt(int id, int side, const std::string& type, Hex field, const std::string& name = "") {
    return {{"id", id}, {"side", side}, {"type", type}, {"q", field.q}, {"r", field.r},
            {"name", name.empty() ? "Einheit " + std::to_string(id) : name}};
}

// Units are passed as a list so that a single unit still forms a one-element array.
inline json unitsDocument(const std::vector<json>& units, const json& types = unitTypes()) {
    return {{"schema_version", 1}, {"types", types}, {"operation_units", json(units)}};
}

inline Army armyFrom(const Map& map, const json& document) {
    std::istringstream input(document.dump());
    return Army::load(map, input);
}

inline Army armyOn(const Map& map, const std::vector<json>& units, const json& types = unitTypes()) {
    return armyFrom(map, unitsDocument(units, types));
}

inline Objective objective(const std::string& name, Hex field) { return {name, field, 1}; }

// A single type of the given class and combat values, passable everywhere but water and mountains.
inline json combatType(const std::string& id, const std::string& kind, int attackSoft, int attackHard, int defense,
                       int range = 1) {
    json type = unitTypes()[0];
    type["id"] = id;
    type["class"] = kind;
    type["attack_soft"] = attackSoft;
    type["attack_hard"] = attackHard;
    type["defense"] = defense;
    type["range"] = range;
    return type;
}

// One row of a loader's message table: a change to a valid document and the message it causes.
struct LoaderFailure {
    const char* name;
    std::function<void(json&)> change;
    std::string message;
    bool onWorld = false;  // the change applies to the world variant of the document
};

inline void PrintTo(const LoaderFailure& failure, std::ostream* out) { *out << failure.name; }

// Plays turns until the battle is decided (at most 1000 turns): Blue either ends every turn at
// once or is played by the computer opponent as well; Red is always the opponent.
inline void playToTheEnd(const Map& map, Army& army, Battle& battle, bool blueFights) {
    for (int turn = 0; turn < 1000 && !battle.finished(); ++turn) {
        if (blueFights) {
            battle.playAi(map, army);
        } else {
            battle.endTurn(army, 0);
        }
        battle.playAi(map, army);
    }
}

// A 24 x 12 field with a forest belt, a river with one bridge, a town and a road; the northern
// row may be another, such as one with water.
struct Skirmish {
    explicit Skirmish(std::string northRow = "........................") : map(skirmishMap(std::move(northRow))) {}

    static Map skirmishMap(std::string northRow) {
        return operationMap(
            {std::move(northRow), "....ffff..........hh....", "....ffff...cc.....hh....",
             "=======================.", "..........ccc...........", "....hh..................",
             "....hh......ffff........", "............ffff........", "........................",
             "..........f.............", "........................", "........................"},
            {{{8, 5}, {9, 5}}, {{8, 6}, {9, 6}}, {{8, 7}, {9, 7}, true}, {{8, 8}, {9, 8}}});
    }

    Map map;
    Army army = armyOn(map, {unitAt(1, 0, "pz", {0, 10}), unitAt(2, 0, "inf", {1, 9}), unitAt(3, 0, "spw", {2, 8}),
                             unitAt(4, 0, "inf", {0, 5}), unitAt(11, 1, "pz", {14, 2}), unitAt(12, 1, "inf", {11, 4}),
                             unitAt(13, 1, "spw", {18, 6}), unitAt(14, 1, "inf", {12, 2})});
    Battle battle{map, army, {objective("Stadt", {11, 4}), objective("Huegel", {18, 1})}, 20, 4711};
};

}  // namespace zalvek::testing
