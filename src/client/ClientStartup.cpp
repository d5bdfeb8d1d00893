// Start-up: the world data beside the map, loaded in a fixed order, then the start focus.

#include "Client.hpp"

#include <SDL.h>

#include <future>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unordered_map>

namespace zalvek {

namespace {

// Starts a loader on a thread of its own; without a thread to spare it runs when its result is
// taken.
template <typename Load>
auto startEarly(Load load) {
    try {
        return std::async(std::launch::async, load);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, load);
    }
}

// The data files whose loaders need nothing that the start-up makes on the way, loaded at the
// same time while the start-up goes on. Each step takes its file's result, or rethrows its
// failure, in the fixed order, so the first failing step's message still wins; the futures
// wait for their loaders on every way out, so no thread outlives the start-up.
struct EarlyLoads {
    std::future<Army> army;
    std::shared_future<Countries> countries;
    std::future<WaterTerritories> waterTerritories;
    std::future<Seas> seas;
    std::future<Seas> lakes;
    std::future<RiverNames> riverNames;
    std::future<BridgeNames> bridgeNames;
    std::future<UrbanAreas> urbanAreas;
};

}  // namespace

std::vector<City> startCities(const Map& map, const std::filesystem::path& dataDirectory, StartupSteps& steps) {
    std::vector<City> cities;
    if (map.isWorld()) {
        steps.run("cities.json", [&] {
            cities = loadCities(dataDirectory / "cities.json");
            return countOf(cities.size(), "Staedte");
        });
    }
    return cities;
}

Army Client::loadedArmy(const std::filesystem::path& data) const {
    return Army::load(gameMap(), data / "units.json");
}

void Client::loadArmy(const std::filesystem::path& data) {
    army = loadedArmy(data);
}

void Client::loadScenario(const std::filesystem::path& data) {
    battle = loadNamed(data / "battles.json", [this](const auto& path) { return Battle::load(gameMap(), army, path); });
}

// Urban centres replace the city records of the same id, keeping their tier, and are appended
// otherwise; entry j of urbanCityIndices is the city index of urban centre j.
void Client::mergeUrbanCentres() {
    const std::vector<City>& centres = urbanAreas.cities();
    std::unordered_map<std::string, std::size_t> byId;
    byId.reserve(cities.size() + centres.size());
    for (std::size_t i = 0; i < cities.size(); ++i) {
        byId.emplace(cities[i].id, i);
    }
    urbanCityIndices.clear();
    urbanCityIndices.reserve(centres.size());
    for (const City& centre : centres) {
        const auto [entry, added] = byId.emplace(centre.id, cities.size());
        urbanCityIndices.push_back(entry->second);
        if (added) {
            cities.push_back(centre);
        } else {
            const int tier = cities[entry->second].tier;
            cities[entry->second] = centre;
            cities[entry->second].tier = tier;
        }
    }
}

void Client::loadWorld(SDL_Renderer* renderer, const StartOptions& start, StartupSteps& steps) {
    const std::filesystem::path& data = start.dataDirectory;
    const bool defaultWorld = !start.customMap;
    const bool world = map.isWorld();

    // The loaders below read only the maps and their own files; the water territories wait for
    // the countries they refer to. Every failure names its file.
    EarlyLoads loads;
    if (defaultWorld) {
        loads.army = startEarly([this, &data] { return loadedArmy(data); });
    }
    if (world) {
        loads.countries = startEarly([&data] { return loadNamed(data / "countries.json", Countries::load); }).share();
    }
    if (defaultWorld) {
        loads.waterTerritories = startEarly([this, &data, countries = loads.countries, world] {
            const Countries none;
            const Countries& owners = world ? countries.get() : none;
            return loadNamed(data / "water-territories.json",
                             [&](const auto& path) { return WaterTerritories::load(map, owners, path); });
        });
        loads.riverNames = startEarly([this, &data] {
            return loadNamed(data / "river-names.json", [this](const auto& path) { return RiverNames::load(map, path); });
        });
    }
    loads.seas = startEarly([&data] { return loadNamed(data / "seas.json", Seas::load); });
    loads.lakes = startEarly([&data] { return loadNamed(data / "lakes.json", Seas::load); });
    loads.bridgeNames = startEarly([this, &start] {
        return loadNamed(start.mapPath, [this](const auto& path) { return BridgeNames::load(map, path); });
    });
    loads.urbanAreas = startEarly([&data] { return loadNamed(data / "urban.json", UrbanAreas::load); });

    // Step 2: the units stand on the game map, the regular grid of a world map.
    if (defaultWorld) {
        steps.run("units.json", [&] {
            army = loads.army.get();
            return countOf(army.units().size(), "Einheiten");
        });
    }
    // Step 3.
    if (world) {
        steps.run("countries.json", [&] {
            countries = loads.countries.get();
            return countOf(countries.entries.size(), "Laender");
        });
    }
    // Step 4.
    if (defaultWorld) {
        steps.run("water-territories.json", [&] {
            waterTerritories = loads.waterTerritories.get();
            return std::string();
        });
    }
    // Step 5.
    steps.run("seas.json", [&] {
        seas = loads.seas.get();
        return countOf(seas.areas().size(), "Meere");
    });
    steps.run("lakes.json", [&] {
        lakes = loads.lakes.get();
        return countOf(lakes.areas().size(), "Seen");
    });
    // Step 6: bridge names always come from the map file that was loaded.
    if (defaultWorld) {
        steps.run("river-names.json", [&] {
            riverNames = loads.riverNames.get();
            return std::string();
        });
    }
    steps.run("Brueckennamen", [&] {
        bridgeNames = loads.bridgeNames.get();
        return "aus " + start.mapPath.filename().string();
    });
    // Step 7: the bitmap atlases.
    steps.run("Grafiken", [&] {
        flags.load(renderer, data);
        terrainArt = TerrainArt::load(renderer, data);
        cityGraphics.load(renderer, data, "city-marker.bmp");
        cityGraphics.loadSizes(renderer, data, "city-size-markers.bmp");
        return std::string();
    });
    // Step 8.
    steps.run("urban.json", [&] {
        urbanAreas = loads.urbanAreas.get();
        return countOf(urbanAreas.cities().size(), "Stadtzentren");
    });
    // Step 9.
    mergeUrbanCentres();
    // Step 10.
    steps.run("city-parameters.json", [&] {
        loadNamed(data / "city-parameters.json", [this](const auto& path) { applyCityParameters(cities, path); });
        return std::string();
    });
    // Step 11.
    steps.run("Stadtfelder", [&] {
        placeCities();
        return countOf(cityFields.size(), "Stadtfelder");
    });
    // Step 12.
    if (defaultWorld && world) {
        steps.run("Laenderraster", [&] {
            countryGrid = CountryGrid::build(map, countries, &waterTerritories, cities);
            return std::to_string(countryGrid.width()) + " x " + std::to_string(countryGrid.height());
        });
    }
    // Step 13.
    dataDirectory = data;
    // Step 14.
    if (defaultWorld) {
        steps.run("battles.json", [&] {
            loadScenario(data);
            return countOf(battle->objectives().size(), "Ziele");
        });
    }
    // Step 15.
    updateHover();
    // Step 16: the start view is checked before anything moves it.
    if (start.smoke && world) {
        smokeStartView(*this);
    }
    // Step 17: an unknown unit ends the start, also in smoke mode.
    if (start.unit != 0 && army.find(start.unit) == nullptr) {
        throw std::runtime_error("Einheit nicht gefunden");
    }
    // Step 18: in smoke mode the focus follows the checks.
    if (!start.smoke) {
        if (!start.city.empty()) {
            focusCity(start.city);
        }
        if (start.unit != 0) {
            selectUnit(start.unit, true);
        }
        if (!start.country.empty()) {
            focusCountry(start.country);
        }
    }
}

}  // namespace zalvek
