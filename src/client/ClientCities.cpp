// Cities on the map: where their symbols sit, picking one under the mouse and focusing one by
// name; the city layer places and draws them.

#include "drawing/CityAnchors.hpp"
#include "Client.hpp"
#include "drawing/Font.hpp"
#include "layers/MapLayers.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zalvek {

namespace {

// Picking: a marker's centre catches the mouse within this many pixels; the nearest marker
// within a square of this half-width when the markers are small.
constexpr double pickRadius = 5;
constexpr int nearestReach = 8;

// The linear storage index of a field, the key of cityFields.
int fieldKey(const Map& grid, Hex h) { return h.r * grid.width() + grid.column(h); }

}  // namespace

void Client::placeCities() {
    layers->cities.dropCache();
    world.cityAnchors.assign(world.cities.size(), std::nullopt);
    world.cityCenters.clear();
    world.cityShore.clear();
    world.cityFields.clear();
    if (!world.map.isWorld()) {
        return;
    }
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
        const std::optional<Hex> field = gameAt(hexToWorld(*world.cityAnchors[j]));
        if (!field || !world.cityFields.emplace(fieldKey(gameMap(), *field), j).second) {
            throw std::runtime_error("Mehrere Staedte auf einem Stadtfeld");
        }
        world.cityCenters[j] = gameWorld(*field);
    }
    // A city without an urban field whose position lies in the water stands on the shore.
    world.cityShore.assign(world.cities.size(), std::nullopt);
    for (std::size_t i = 0; i < world.cities.size(); ++i) {
        if (!world.cityAnchors[i]) {
            world.cityShore[i] = cityShorePoint(gameMap(), cityWorld(i));
        }
    }
}

Point Client::cityWorld(std::size_t index) const {
    if (index < world.cityAnchors.size() && world.cityAnchors[index]) {
        return index < world.cityCenters.size() ? world.cityCenters[index] : hexToWorld(*world.cityAnchors[index]);
    }
    if (index < world.cityShore.size() && world.cityShore[index]) {
        return *world.cityShore[index];
    }
    const Point geography = world.cities.at(index).geography;
    return {world.map.width() * (180 + geography.x) * sqrt3 / 360,
            (world.map.height() * (90 - geography.y) / 180 - 0.5) * 1.5};
}

int Client::citySymbolSize() const { return CityLayer::symbolSize(*this); }

const std::vector<Client::CityPlacement>& Client::cityPlacements() const { return layers->cities.placements(*this); }

std::optional<std::size_t> Client::cityAt(Point screen) const {
    const std::vector<CityPlacement>& placements = cityPlacements();
    const int px = static_cast<int>(std::floor(screen.x));
    const int py = static_cast<int>(std::floor(screen.y));
    for (const CityPlacement& p : placements) {
        if (p.label && p.label->contains(px, py)) {
            return p.index;
        }
    }
    const auto squaredDistance = [&](const CityPlacement& p) {
        return (screen.x - p.x) * (screen.x - p.x) + (screen.y - p.y) * (screen.y - p.y);
    };
    for (const CityPlacement& p : placements) {
        if (squaredDistance(p) <= pickRadius * pickRadius) {
            return p.index;
        }
    }
    if (world.map.isWorld() && citiesVisible && onMap(screen)) {
        if (const std::optional<Hex> field = gameAt(camera.toWorld(screen))) {
            if (const auto city = world.cityFields.find(fieldKey(gameMap(), *field)); city != world.cityFields.end()) {
                return city->second;
            }
        }
    }
    std::optional<std::size_t> nearest;
    double best = 0;
    for (const CityPlacement& p : placements) {
        const double reach = p.symbolSize > 2 * nearestReach + 1 ? p.symbolSize / 2 : nearestReach;
        if (std::abs(screen.x - p.x) > reach || std::abs(screen.y - p.y) > reach) {
            continue;
        }
        if (!nearest || squaredDistance(p) < best) {
            nearest = p.index;
            best = squaredDistance(p);
        }
    }
    return nearest;
}

void Client::hoverCity() { hoveredCity = onMap(mouse) ? cityAt(mouse) : std::nullopt; }

void Client::renderCities(SDL_Renderer* renderer) const { layers->cities.renderCities(*this, renderer); }

void Client::renderOperationCities(SDL_Renderer* renderer) const {
    CityLayer::renderOperationCities(*this, renderer);
}

void Client::focusCity(std::string name) {
    const std::string wanted = upper(std::move(name));
    const auto found = std::find_if(world.cities.begin(), world.cities.end(),
                                    [&](const City& city) { return upper(city.name) == wanted; });
    if (!world.map.isWorld() || found == world.cities.end()) {
        throw std::runtime_error("Stadt nicht gefunden: " + wanted);
    }
    const std::size_t index = static_cast<std::size_t>(found - world.cities.begin());
    citiesVisible = true;
    focusGeography(found->geography, 1.5);
    panTo(cityWorld(index));
    selectedCity = index;
    selected = gameAt(cityWorld(index));
    updateHover();
}

}  // namespace zalvek
