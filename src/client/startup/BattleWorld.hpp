#pragma once

#include "BattleGenerator.hpp"
#include "Cities.hpp"
#include "World.hpp"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zalvek {

// What a battle needs of the data directory, without a window: the map and its game grid, the
// city list as the program has it (urban centres merged, parameters applied), and the default
// army and battle.
World loadBattleWorld(const std::filesystem::path& data);

// The city named so, in any case, as --city finds it.
std::optional<std::size_t> cityNamed(const std::vector<City>& cities, const std::string& name);

// The battle generated around a city of the world, after the pattern of the default battle in
// the world's data directory.
GeneratedBattle battleAt(const World& world, std::size_t city);

// The city named so on a world map; else throws "Stadt nicht gefunden: " and the name in capitals.
std::size_t battleCityNamed(const World& world, const std::string& name);

// The battle at the city named so.
GeneratedBattle battleAt(const World& world, const std::string& name);

}  // namespace zalvek
