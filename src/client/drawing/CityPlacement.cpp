// The city placement tables, derived once the cities and urban areas are loaded.

#include "drawing/CityPlacement.hpp"

#include "drawing/CityAnchors.hpp"
#include "WorldProjection.hpp"

#include <optional>
#include <stdexcept>
#include <vector>

namespace zalvek {

void placeCities(World& world) {
    world.cityAnchors.assign(world.cities.size(), std::nullopt);
    world.cityCenters.clear();
    world.cityShore.clear();
    world.cityFields.clear();
    if (!world.map.isWorld()) {
        return;
    }
    const Map& game = world.gameMap();
    const std::vector<std::optional<Hex>> anchors = cityTileAnchors(world.map, world.urbanAreas);
    for (std::size_t j = 0; j < anchors.size(); ++j) {
        world.cityAnchors.at(world.urbanCityIndices.at(j)) = anchors[j];
    }
    // The game field holding an anchor carries the symbol; it is the city's field for picking.
    world.cityCenters.assign(world.cities.size(), Point{});
    for (std::size_t j = 0; j < world.cities.size(); ++j) {
        if (!world.cityAnchors[j]) {
            continue;
        }
        const std::optional<Hex> field = game.canonical(worldToHex(game.gridPoint(hexToWorld(*world.cityAnchors[j]))));
        if (!field || !world.cityFields.emplace(cityFieldKey(game, *field), j).second) {
            throw std::runtime_error("Mehrere Staedte auf einem Stadtfeld");
        }
        world.cityCenters[j] = game.sourcePoint(hexToWorld(*field));
    }
    // A city without an urban field whose position lies in the water stands on the shore.
    world.cityShore.assign(world.cities.size(), std::nullopt);
    for (std::size_t i = 0; i < world.cities.size(); ++i) {
        if (!world.cityAnchors[i]) {
            world.cityShore[i] = cityShorePoint(game, cityWorld(world, i));
        }
    }
}

Point cityWorld(const World& world, std::size_t index) {
    if (index < world.cityAnchors.size() && world.cityAnchors[index]) {
        return index < world.cityCenters.size() ? world.cityCenters[index] : hexToWorld(*world.cityAnchors[index]);
    }
    if (index < world.cityShore.size() && world.cityShore[index]) {
        return *world.cityShore[index];
    }
    return worldOfGeography(world.map, world.cities.at(index).geography);
}

}  // namespace zalvek
