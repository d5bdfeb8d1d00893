/*
 * Reads the input as a battle file against two fixed setups, a small world map and a small
 * operation map, each with the default units. A battle that loads also ends a turn, lets the AI
 * play and reports its status.
 */
#include "Army.hpp"
#include "Battle.hpp"
#include "CombatMaps.hpp"
#include "FuzzLoad.hpp"

#include <fstream>
#include <iterator>

namespace {

struct Scenario {
    zalvek::Map map;
    zalvek::Army army;
};

// The default units on both small maps; ZALVEK_UNITS names the units document.
Scenario scenario(zalvek::Map map) {
    std::ifstream input(ZALVEK_UNITS);
    zalvek::Army army = zalvek::Army::load(map, input);
    // The map is moved only now because loading the army reads it.
    return {std::move(map), std::move(army)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Scenario scenarios[] = {scenario(zalvek::fuzzing::worldMap()),
                                         scenario(zalvek::fuzzing::operationMap())};
    for (const Scenario& s : scenarios) {
        zalvek::fuzzing::loadFile(data, size, [&](const std::filesystem::path& path) {
            zalvek::Battle battle = zalvek::Battle::load(s.map, s.army, path);
            // The setups are shared by all inputs, so orders change a copy.
            zalvek::Army army = s.army;
            battle.endTurn(army, 0);
            battle.playAi(s.map, army);
            battle.status();
        });
    }
    return 0;
}
