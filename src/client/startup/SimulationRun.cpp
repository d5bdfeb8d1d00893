// The battle played by the computer on both sides, without a window.

#include "startup/SimulationRun.hpp"

#include "Simulation.hpp"
#include "startup/BattleWorld.hpp"

#include <iostream>

namespace zalvek {

int runSimulation(const std::filesystem::path& data, const std::string& place, std::optional<std::uint32_t> seed) {
    World world = loadBattleWorld(data);
    // Names the default battle in the heading only; a given place replaces it.
    std::string name = "Wien";
    if (!place.empty()) {
        // Generated before the world's army and battle are replaced, since the default battle
        // serves as its pattern.
        GeneratedBattle generated = battleAt(world, place);
        name = generated.place;
        world.army = std::move(generated.army);
        world.battle = std::move(generated.battle);
    }
    // Tests whether a seed was given, so 0 counts too; coming after the place, it applies to
    // either battle.
    if (seed) {
        world.battle = withSeed(world.gameMap(), world.army, *world.battle, *seed);
    }
    std::cout << "Schlacht bei " << name << ": " << world.battle->objectives().size() << " Ziele, "
              << world.army.units().size() << " Einheiten, " << world.battle->roundLimit() << " Runden\n";
    simulate(world.gameMap(), world.army, *world.battle, &std::cout);
    std::cout << std::flush;
    return 0;
}

}  // namespace zalvek
