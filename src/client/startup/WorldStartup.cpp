// The start-up's world: every data file beside the map, loaded step by step in the table's
// order, and the tables derived from them.

#include "startup/WorldStartup.hpp"

#include "Camera.hpp"
#include "Cities.hpp"
#include "DataFile.hpp"
#include "drawing/CityPlacement.hpp"

#include <utility>
#include <vector>

namespace zalvek {

// The grid's field shape makes up for the horizontal squeeze of the world view and its strongest
// vertical stretch.
std::optional<Map> regularGameGrid(const Map& source) {
    if (!source.isWorld()) {
        return std::nullopt;
    }
    const double ratio = worldVerticalScale(source.height(), Camera::maxScale) /
                         (source.height() * sqrt3 / source.width());
    return Map::regularWorld(source, ratio);
}

Army loadArmy(const Map& gameMap, const std::filesystem::path& data) {
    return Army::load(gameMap, data / dataFile(Load::army));
}

Battle loadScenario(const Map& gameMap, const Army& army, const std::filesystem::path& data) {
    return loadNamed(data / dataFile(Load::battle),
                     [&](const auto& path) { return Battle::load(gameMap, army, path); });
}

StartupGraphics loadGraphics(SDL_Renderer* renderer, const std::filesystem::path& data) {
    const auto path = [&](GraphicsFile file) { return data / dataFile(Load::graphics, file); };
    StartupGraphics graphics;
    graphics.flags = CountryFlags::load(renderer, path(flagList), path(flagAtlas));
    graphics.terrainArt = TerrainArt::load(renderer, path(terrainAtlas));
    graphics.cityGraphics = CityGraphics::load(renderer, path(cityMarker), path(citySizeMarkers));
    return graphics;
}

WorldStartup::WorldStartup(Files files, unsigned threads) : files_(files), loads_(std::move(files), threads) {}

WorldStartup::~WorldStartup() { loads_.join(); }

void WorldStartup::loadMap(StartupSteps& steps) {
    steps.run(startupStep(Load::map).label(), [&] {
        world_.emplace(Map::load(files_.mapPath));
        world_->dataDirectory = files_.dataDirectory;
        world_->mapFile = files_.mapPath;
        return std::to_string(world_->map.width()) + " x " + std::to_string(world_->map.height()) + " Felder";
    });
}

void WorldStartup::loadRest(SDL_Renderer* renderer, StartupSteps& steps) {
    try {
        for (const StartupStep& step : startupSteps) {
            if (step.load != Load::map && step.runs(files_.customMap, world_->map.isWorld())) {
                steps.run(step.label(), [&] { return take(step.load, renderer); });
            }
        }
    } catch (...) {
        graphics_ = {};
        // Loaders not taken yet may still read the map.
        loads_.join();
        throw;
    }
}

LoadedWorld WorldStartup::handOver() {
    loads_.join();
    LoadedWorld loaded{std::move(*world_), std::move(graphics_)};
    world_.reset();
    return loaded;
}

std::string WorldStartup::take(Load load, SDL_Renderer* renderer) {
    World& world = *world_;
    const std::filesystem::path& data = files_.dataDirectory;
    switch (load) {
    case Load::map:
        break;
    case Load::cities:
        world.cities = loadCities(data / dataFile(Load::cities));
        return countOf(world.cities.size(), "Staedte");
    case Load::regularGrid:
        // The loaders that read the map run while its grid is built.
        loads_.startOn(world.map, world.cities);
        world.regularMap = regularGameGrid(world.map);
        return {};
    case Load::army:
        // The units stand on the game map, the regular grid of a world map.
        world.army = loadArmy(world.gameMap(), data);
        return countOf(world.army.units().size(), "Einheiten");
    case Load::countries:
        world.countries = loads_.countries.get();
        return countOf(world.countries.entries.size(), "Laender");
    case Load::waterTerritories:
        world.waterTerritories = loads_.waterTerritories.get();
        return {};
    case Load::seas:
        world.seas = loads_.seas.get();
        return countOf(world.seas.areas().size(), "Meere");
    case Load::lakes:
        world.lakes = loads_.lakes.get();
        return countOf(world.lakes.areas().size(), "Seen");
    case Load::riverNames:
        world.riverNames = loads_.riverNames.get();
        return {};
    case Load::bridgeNames:
        // Bridge names always come from the map file that was loaded.
        world.bridgeNames = loads_.bridgeNames.get();
        return "aus " + files_.mapPath.filename().string();
    case Load::graphics:
        graphics_ = loadGraphics(renderer, data);
        return {};
    case Load::urbanAreas:
        world.urbanAreas = loads_.urbanAreas.get();
        return countOf(world.urbanAreas.cities().size(), "Stadtzentren");
    case Load::cityParameters: {
        // The urban centres merged into the city list, then the city parameters applied.
        CityList list = loads_.cityList.get();
        world.cities = std::move(list.cities);
        world.urbanCityIndices = std::move(list.urbanCityIndices);
        return {};
    }
    case Load::cityFields:
        placeCities(world);
        return countOf(world.cityFields.size(), "Stadtfelder");
    case Load::countryGrid:
        world.countryGrid = loads_.countryGrid.get();
        return std::to_string(world.countryGrid.width()) + " x " + std::to_string(world.countryGrid.height());
    case Load::battle:
        world.battle = loadScenario(world.gameMap(), world.army, data);
        return countOf(world.battle->objectives().size(), "Ziele");
    }
    return {};
}

}  // namespace zalvek
