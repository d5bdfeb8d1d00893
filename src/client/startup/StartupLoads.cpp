// The loaders of the start-up that run on threads of their own while the map loads and its
// regular grid is built.

#include "startup/StartupLoads.hpp"

#include "DataFile.hpp"
#include "startup/DataFiles.hpp"

#include <chrono>
#include <string>
#include <system_error>
#include <unordered_map>

namespace zalvek {

// A loader on a thread of its own; with one thread, or without a thread to spare, it runs when
// its result is taken.
template <typename Loader>
auto StartupLoads::start(Loader load) const {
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
        countries = start([path = data / dataFile(Load::countries)] { return loadNamed(path, Countries::load); })
                        .share();
    }
    seas = start([path = data / dataFile(Load::seas)] { return loadNamed(path, Seas::load); });
    lakes = start([path = data / dataFile(Load::lakes)] { return loadNamed(path, Seas::load); });
    urbanAreas =
        start([path = data / dataFile(Load::urbanAreas)] { return loadNamed(path, UrbanAreas::load); }).share();
}

// The water territories wait for the countries they refer to; the country grid waits for
// everything it is drawn from. A loader whose input failed fails with the same error, which
// the input's earlier step has reported by then. Each loader starts on the maps whose start-up
// takes it.
void StartupLoads::startOn(const Map& map, const std::vector<City>& cities) {
    const std::filesystem::path data = files_.dataDirectory;
    const bool world = map.isWorld();
    const auto taken = [&](Load load) { return startupStep(load).runs(files_.customMap, world); };
    if (taken(Load::countries) && !countries.valid()) {
        countries = start([path = data / dataFile(Load::countries)] { return loadNamed(path, Countries::load); })
                        .share();
    }
    if (taken(Load::waterTerritories)) {
        // The water file is parsed while the countries may still be loading.
        waterTerritories = start([&map, path = data / dataFile(Load::waterTerritories),
                                  listed = world ? countries : std::shared_future<Countries>()] {
            const Countries none;
            const auto owners = [&]() -> const Countries& { return listed.valid() ? listed.get() : none; };
            return loadNamed(path, [&](const auto& file) { return WaterTerritories::load(map, owners, file); });
        }).share();
    }
    if (taken(Load::riverNames)) {
        riverNames = start([&map, path = data / dataFile(Load::riverNames)] {
            return loadNamed(path, [&map](const auto& file) { return RiverNames::load(map, file); });
        });
    }
    bridgeNames = start([&map, path = files_.mapPath] {
        return loadNamed(path, [&map](const auto& mapPath) { return BridgeNames::load(map, mapPath); });
    });
    cityList = start([path = data / dataFile(Load::cityParameters), cities, urban = urbanAreas] {
        CityList list = mergeUrbanCentres(cities, urban.get().cities());
        loadNamed(path, [&list](const auto& file) { applyCityParameters(list.cities, file); });
        return list;
    }).share();
    if (taken(Load::countryGrid)) {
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

}  // namespace zalvek
