#pragma once

#include "Army.hpp"
#include "Battle.hpp"
#include "BridgeNames.hpp"
#include "Cities.hpp"
#include "Countries.hpp"
#include "CountryGrid.hpp"
#include "Map.hpp"
#include "RiverNames.hpp"
#include "Seas.hpp"
#include "UrbanAreas.hpp"
#include "WaterTerritories.hpp"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zalvek {

// Everything loaded from the data directory, and the tables derived from it at start-up: the
// map with its regular grid, the geography, and the army and battle played on it.
struct World {
    explicit World(Map loaded) : map(std::move(loaded)) {}

    // The loaded map; a world map is played and drawn on its regular grid.
    Map map;
    std::optional<Map> regularMap;
    // The map units, battles and selections live on: the regular grid of a world map, else the
    // loaded map itself.
    const Map& gameMap() const { return regularMap ? *regularMap : map; }
    // The folder the data files came from; a restart loads army and battle from it again.
    std::filesystem::path dataDirectory;
    // The map file as loaded; a save names the world by its name and checksum.
    std::filesystem::path mapFile;

    // Cities with the urban centres merged in, and where each city sits (see placeCities).
    std::vector<City> cities;
    UrbanAreas urbanAreas;
    std::vector<std::size_t> urbanCityIndices;
    std::vector<std::optional<Hex>> cityAnchors;
    std::vector<Point> cityCenters;
    std::vector<std::optional<Point>> cityShore;
    std::unordered_map<int, std::size_t> cityFields;

    Countries countries;
    WaterTerritories waterTerritories;
    CountryGrid countryGrid;
    Seas seas;
    Seas lakes;
    RiverNames riverNames;
    BridgeNames bridgeNames;

    Army army;
    std::optional<Battle> battle;
};

}  // namespace zalvek
