// The world of a battle without a window, and the battles generated on it.

#include "startup/BattleWorld.hpp"

#include "drawing/Font.hpp"
#include "startup/DataFiles.hpp"
#include "startup/StartupLoads.hpp"
#include "startup/WorldStartup.hpp"
#include "UrbanAreas.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace zalvek {

// Builds the world in dependency order: the grid is derived from the loaded map, and the scenario
// is read against both the map and the army, so the army must be in place first.
World loadBattleWorld(const std::filesystem::path& data) {
    World world(Map::load(data / dataFile(Load::map)));
    // Kept because battleAt reads the army and scenario again from this directory.
    world.dataDirectory = data;
    world.regularMap = regularGameGrid(world.map);
    const UrbanAreas urban = UrbanAreas::load(data / dataFile(Load::urbanAreas));
    CityList list = mergeUrbanCentres(loadCities(data / dataFile(Load::cities)), urban.cities());
    // Runs on the merged list, so the parameters are applied with the urban centres already merged
    // in.
    applyCityParameters(list.cities, data / dataFile(Load::cityParameters));
    world.cities = std::move(list.cities);
    world.army = loadArmy(world.gameMap(), data);
    world.battle = loadScenario(world.gameMap(), world.army, data);
    return world;
}

// Both names pass through upper before comparing; if several cities match, the index of the first
// is returned.
std::optional<std::size_t> cityNamed(const std::vector<City>& cities, const std::string& name) {
    const std::string wanted = upper(name);
    const auto found =
        std::find_if(cities.begin(), cities.end(), [&](const City& city) { return upper(city.name) == wanted; });
    if (found == cities.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - cities.begin());
}

// Takes a freshly loaded army as the pattern, not world.army, and only the round limit from the
// scenario. An index past the end of the cities throws std::out_of_range.
GeneratedBattle battleAt(const World& world, std::size_t city) {
    const Army pattern = loadArmy(world.gameMap(), world.dataDirectory);
    const Battle defaultBattle = loadScenario(world.gameMap(), pattern, world.dataDirectory);
    return generateBattle(world.gameMap(), world.cities, placeOf(world.cities.at(city)),
                          {pattern, defaultBattle.roundLimit()});
}

std::size_t battleCityNamed(const World& world, const std::string& name) {
    // Off the world map no name is looked up, so every name ends in the exception below.
    const std::optional<std::size_t> city = world.map.isWorld() ? cityNamed(world.cities, name) : std::nullopt;
    if (!city) {
        throw std::runtime_error("Stadt nicht gefunden: " + upper(name));
    }
    return *city;
}

GeneratedBattle battleAt(const World& world, const std::string& name) {
    return battleAt(world, battleCityNamed(world, name));
}

}  // namespace zalvek
