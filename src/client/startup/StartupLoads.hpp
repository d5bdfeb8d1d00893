#pragma once

#include "BridgeNames.hpp"
#include "Cities.hpp"
#include "Countries.hpp"
#include "CountryGrid.hpp"
#include "Map.hpp"
#include "RiverNames.hpp"
#include "Seas.hpp"
#include "UrbanAreas.hpp"
#include "WaterTerritories.hpp"
#include "WorkerThreads.hpp"

#include <cstddef>
#include <filesystem>
#include <future>
#include <vector>

namespace zalvek {

// The city list of the start-up: the listed cities with the urban centres merged in, and for
// urban centre j the index of its city.
struct CityList {
    std::vector<City> cities;
    std::vector<std::size_t> urbanCityIndices;
};

// Urban centres replace the city records of the same id, keeping their tier, and are appended
// otherwise.
CityList mergeUrbanCentres(std::vector<City> cities, const std::vector<City>& centres);

// The data files of the start-up and what is derived from them alone, made on threads of
// their own while the map loads and its regular grid is built. The start-up takes each
// result, or rethrows its failure, at its own step in the fixed order, so the first failing
// step's message still wins. With one thread every loader runs only when its step takes it,
// one after another in that order. The futures wait for their loaders on every way out, so
// nothing outlives this object.
class StartupLoads {
public:
    struct Files {
        std::filesystem::path dataDirectory;
        std::filesystem::path mapPath;
        bool customMap = false;  // --map given: only the map's own data beside it
    };

    // Starts the loaders that need no map. On the default world the countries start too: its
    // map is a world map, and should it not be one, they are never taken.
    explicit StartupLoads(Files files, unsigned threads = workerCount());

    // Starts the loaders that read the map or the cities listed for it. The map must stay
    // where it is until every result is taken or join() returned.
    void startOn(const Map& map, const std::vector<City>& cities);

    // Waits until every loader running on a thread of its own has ended, taken or not.
    void join();

    std::shared_future<Countries> countries;            // world map
    std::shared_future<WaterTerritories> waterTerritories;  // default world
    std::future<Seas> seas;
    std::future<Seas> lakes;
    std::future<RiverNames> riverNames;  // default world
    std::future<BridgeNames> bridgeNames;
    std::shared_future<UrbanAreas> urbanAreas;
    // The merged city list with the city parameters applied.
    std::shared_future<CityList> cityList;
    std::future<CountryGrid> countryGrid;  // default world, on a world map

private:
    template <typename Loader>
    auto start(Loader load) const;

    Files files_;
    bool threaded_;
};

}  // namespace zalvek
