// Start-up: the world data beside the map, loaded in a fixed order, then the start focus.

#include "Client.hpp"
#include "checks/InteractionChecks.hpp"

#include <SDL.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unordered_map>

namespace zalvek {

// A loader on a thread of its own; with one thread, or without a thread to spare, it runs when
// its result is taken.
template <typename Load>
auto StartupLoads::start(Load load) const {
    if (threaded_) {
        try {
            return std::async(std::launch::async, std::move(load));
        } catch (const std::system_error&) {
        }
    }
    return std::async(std::launch::deferred, std::move(load));
}

StartupLoads::StartupLoads(Files files, unsigned threads) : files_(std::move(files)), threaded_(threads > 1) {
    const std::filesystem::path& data = files_.dataDirectory;
    if (!files_.customMap) {
        countries = start([data] { return loadNamed(data / "countries.json", Countries::load); }).share();
    }
    seas = start([data] { return loadNamed(data / "seas.json", Seas::load); });
    lakes = start([data] { return loadNamed(data / "lakes.json", Seas::load); });
    urbanAreas = start([data] { return loadNamed(data / "urban.json", UrbanAreas::load); }).share();
}

// The water territories wait for the countries they refer to; the country grid waits for
// everything it is drawn from. A loader whose input failed fails with the same error, which
// the input's earlier step has reported by then.
void StartupLoads::startOn(const Map& map, const std::vector<City>& cities) {
    const std::filesystem::path data = files_.dataDirectory;
    const bool defaultWorld = !files_.customMap;
    const bool world = map.isWorld();
    if (world && !countries.valid()) {
        countries = start([data] { return loadNamed(data / "countries.json", Countries::load); }).share();
    }
    if (defaultWorld) {
        // The water file is parsed while the countries may still be loading.
        waterTerritories = start([&map, data, listed = world ? countries : std::shared_future<Countries>()] {
            const Countries none;
            const auto owners = [&]() -> const Countries& { return listed.valid() ? listed.get() : none; };
            return loadNamed(data / "water-territories.json",
                             [&](const auto& path) { return WaterTerritories::load(map, owners, path); });
        }).share();
        riverNames = start([&map, data] {
            return loadNamed(data / "river-names.json", [&map](const auto& path) { return RiverNames::load(map, path); });
        });
    }
    bridgeNames = start([&map, path = files_.mapPath] {
        return loadNamed(path, [&map](const auto& mapPath) { return BridgeNames::load(map, mapPath); });
    });
    cityList = start([data, cities, urban = urbanAreas] {
        CityList list = mergeUrbanCentres(cities, urban.get().cities());
        loadNamed(data / "city-parameters.json", [&list](const auto& path) { applyCityParameters(list.cities, path); });
        return list;
    }).share();
    if (defaultWorld && world) {
        countryGrid = start([&map, countries = countries, water = waterTerritories, list = cityList] {
            return CountryGrid::build(map, countries.get(), &water.get(), list.get().cities);
        });
    }
}

void StartupLoads::join() {
    const auto wait = [](const auto& loader) {
        // A loader without a thread runs only when taken: there is nothing to wait for.
        if (loader.valid() && loader.wait_for(std::chrono::seconds(0)) != std::future_status::deferred) {
            loader.wait();
        }
    };
    wait(countries);
    wait(waterTerritories);
    wait(seas);
    wait(lakes);
    wait(riverNames);
    wait(bridgeNames);
    wait(urbanAreas);
    wait(cityList);
    wait(countryGrid);
}

CityList mergeUrbanCentres(std::vector<City> cities, const std::vector<City>& centres) {
    CityList list{std::move(cities), {}};
    std::unordered_map<std::string, std::size_t> byId;
    byId.reserve(list.cities.size() + centres.size());
    for (std::size_t i = 0; i < list.cities.size(); ++i) {
        byId.emplace(list.cities[i].id, i);
    }
    list.urbanCityIndices.reserve(centres.size());
    for (const City& centre : centres) {
        const auto [entry, added] = byId.emplace(centre.id, list.cities.size());
        list.urbanCityIndices.push_back(entry->second);
        if (added) {
            list.cities.push_back(centre);
        } else {
            const int tier = list.cities[entry->second].tier;
            list.cities[entry->second] = centre;
            list.cities[entry->second].tier = tier;
        }
    }
    return list;
}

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

void Client::loadArmy(const std::filesystem::path& data) { world.army = Army::load(gameMap(), data / "units.json"); }

void Client::loadScenario(const std::filesystem::path& data) {
    world.battle = loadNamed(data / "battles.json",
                             [this](const auto& path) { return Battle::load(gameMap(), world.army, path); });
}

void Client::mergeUrbanCentres() {
    CityList list = zalvek::mergeUrbanCentres(std::move(world.cities), world.urbanAreas.cities());
    world.cities = std::move(list.cities);
    world.urbanCityIndices = std::move(list.urbanCityIndices);
}

void Client::takeLoads(SDL_Renderer* renderer, const StartOptions& start, StartupSteps& steps,
                       StartupLoads& loads) {
    const std::filesystem::path& data = start.dataDirectory;
    const bool defaultWorld = !start.customMap;
    const bool worldMap = world.map.isWorld();

    // Step 2: the units stand on the game map, the regular grid of a world map.
    if (defaultWorld) {
        steps.run("units.json", [&] {
            loadArmy(data);
            return countOf(world.army.units().size(), "Einheiten");
        });
    }
    // Step 3.
    if (worldMap) {
        steps.run("countries.json", [&] {
            world.countries = loads.countries.get();
            return countOf(world.countries.entries.size(), "Laender");
        });
    }
    // Step 4.
    if (defaultWorld) {
        steps.run("water-territories.json", [&] {
            world.waterTerritories = loads.waterTerritories.get();
            return std::string();
        });
    }
    // Step 5.
    steps.run("seas.json", [&] {
        world.seas = loads.seas.get();
        return countOf(world.seas.areas().size(), "Meere");
    });
    steps.run("lakes.json", [&] {
        world.lakes = loads.lakes.get();
        return countOf(world.lakes.areas().size(), "Seen");
    });
    // Step 6: bridge names always come from the map file that was loaded.
    if (defaultWorld) {
        steps.run("river-names.json", [&] {
            world.riverNames = loads.riverNames.get();
            return std::string();
        });
    }
    steps.run("Brueckennamen", [&] {
        world.bridgeNames = loads.bridgeNames.get();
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
        world.urbanAreas = loads.urbanAreas.get();
        return countOf(world.urbanAreas.cities().size(), "Stadtzentren");
    });
    // Steps 9 and 10: the urban centres merged into the city list, then the city parameters.
    steps.run("city-parameters.json", [&] {
        CityList list = loads.cityList.get();
        world.cities = std::move(list.cities);
        world.urbanCityIndices = std::move(list.urbanCityIndices);
        return std::string();
    });
    // Step 11.
    steps.run("Stadtfelder", [&] {
        placeCities();
        return countOf(world.cityFields.size(), "Stadtfelder");
    });
    // Step 12.
    if (defaultWorld && worldMap) {
        steps.run("Laenderraster", [&] {
            world.countryGrid = loads.countryGrid.get();
            return std::to_string(world.countryGrid.width()) + " x " + std::to_string(world.countryGrid.height());
        });
    }
}

void Client::loadWorld(SDL_Renderer* renderer, const StartOptions& start, StartupSteps& steps) {
    StartupLoads loads({start.dataDirectory, start.mapPath, start.customMap});
    loads.startOn(world.map, world.cities);
    loadWorld(renderer, start, steps, loads);
}

void Client::loadWorld(SDL_Renderer* renderer, const StartOptions& start, StartupSteps& steps,
                       StartupLoads& loads) {
    try {
        takeLoads(renderer, start, steps, loads);
    } catch (...) {
        // Loaders not taken yet may still read the map, which goes away with this client.
        loads.join();
        throw;
    }
    const std::filesystem::path& data = start.dataDirectory;
    const bool defaultWorld = !start.customMap;
    const bool worldMap = world.map.isWorld();
    // Step 13.
    world.dataDirectory = data;
    // Step 14.
    if (defaultWorld) {
        steps.run("battles.json", [&] {
            loadScenario(data);
            return countOf(world.battle->objectives().size(), "Ziele");
        });
    }
    // Step 15.
    updateHover();
    // Step 16: the start view is checked before anything moves it.
    if (start.smoke && worldMap) {
        smokeStartView(*this);
    }
    // Step 17: an unknown unit ends the start, also in smoke mode.
    if (start.unit != 0 && world.army.find(start.unit) == nullptr) {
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
