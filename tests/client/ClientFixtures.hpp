#pragma once

#include "../engine/MapFixtures.hpp"
#include "Army.hpp"
#include "Battle.hpp"
#include "Client.hpp"
#include "InputEvents.hpp"
#include "Map.hpp"

#include <SDL.h>

#include <sstream>
#include <string>
#include <vector>

namespace zalvek::testing {

// A wrapping world map of plain land with the given size.
inline Map plainWorld(int width, int height) {
    std::string rows;
    for (int r = 0; r < height; ++r) {
        rows += (r ? ",\"p" : "\"p") + std::to_string(width) + "\"";
    }
    return mapFrom(R"({"schema_version":3,"width":)" + std::to_string(width) + R"(,"height":)" +
                   std::to_string(height) +
                   R"(,"name":"Welt","layout":"odd-r","wrap_horizontal":true,"kind":"world","terrain_rows":[)" +
                   rows + R"(],"river_edges":[]})");
}

// An operational map of plain fields; odd-r or axial layout, wrapping only on request (odd-r).
inline Map plainField(int width, int height, bool offsetRows, bool wraps = false) {
    std::string tiles;
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            const int q = c - (offsetRows ? r / 2 : 0);
            if (!tiles.empty()) {
                tiles += ',';
            }
            tiles += R"({"q":)";
            tiles += std::to_string(q);
            tiles += R"(,"r":)";
            tiles += std::to_string(r);
            tiles += R"(,"terrain":"plain"})";
        }
    }
    return mapFrom(R"({"schema_version":1,"width":)" + std::to_string(width) + R"(,"height":)" +
                   std::to_string(height) + R"(,"name":"Feld","layout":")" +
                   (offsetRows ? "odd-r" : "axial") + R"(","wrap_horizontal":)" + (wraps ? "true" : "false") +
                   R"(,"tiles":[)" + tiles + R"(],"river_edges":[]})");
}

struct UnitSpec {
    int id;
    int side;
    std::string name;
    Hex field;
};

// An army of tanks; on a world map (such as a regular grid) placed by the geography of their
// fields.
inline Army tanks(const Map& map, const std::vector<UnitSpec>& units) {
    std::string list;
    for (const UnitSpec& unit : units) {
        std::ostringstream place;
        place.precision(17);
        if (map.isWorld()) {
            const Point geography = map.geography(unit.field);
            place << R"("longitude":)" << geography.x << R"(,"latitude":)" << geography.y;
        } else {
            place << R"("q":)" << unit.field.q << R"(,"r":)" << unit.field.r;
        }
        list += (list.empty() ? "" : ",");
        list += R"({"id":)" + std::to_string(unit.id) + R"(,"side":)" + std::to_string(unit.side) +
                R"(,"type":"pz","name":")" + unit.name + R"(",)" + place.str() + "}";
    }
    std::istringstream input(
        R"({"schema_version":1,"types":[{"id":"pz","name":"Panzer","class":"tank","movement":6,"road_cost":1,)"
        R"("attack_soft":7,"attack_hard":6,"defense":6,"range":1,"ammo":8,"costs":{"plain":1,"forest":2,)"
        R"("hills":2,"mountain":null,"city":1,"water":null,"farmland":1,"wetland":3,"desert":1,"ice":3,)"
        R"("scrub":1}}],")" +
        std::string(map.isWorld() ? "world_units" : "operation_units") + R"(":[)" + list + "]}");
    return Army::load(map, input);
}

// `count` units "Einheit 1", "Einheit 2", ... with ids 1, 2, ... along row 0 from q = 0; the
// first `blue` of them are Blue, the others Red.
inline std::vector<UnitSpec> unitLine(int count, int blue) {
    std::vector<UnitSpec> units;
    for (int i = 0; i < count; ++i) {
        units.push_back({i + 1, i < blue ? 0 : 1, "Einheit " + std::to_string(i + 1), {i, 0}});
    }
    return units;
}

// `count` Red objectives "Ziel 1", "Ziel 2", ... along row 5 from q = 0.
inline std::vector<Objective> objectiveLine(int count) {
    std::vector<Objective> objectives;
    for (int i = 0; i < count; ++i) {
        objectives.push_back({"Ziel " + std::to_string(i + 1), {i, 5}, 1});
    }
    return objectives;
}

}  // namespace zalvek::testing
