// Cities on the map: where their symbols sit, picking one under the mouse and focusing one by
// name; the city layer places and draws them.

#include "Client.hpp"
#include "drawing/CityPlacement.hpp"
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

// The key of cityFields.
int fieldKey(const Map& grid, Hex h) { return cityFieldKey(grid, h); }

}  // namespace

// The qualified call reaches the namespace function; the bare name would find this member again
// and recurse.
void Client::placeCities() {
    layers->cities.dropCache();
    zalvek::placeCities(world);
}

Point Client::cityWorld(std::size_t index) const { return zalvek::cityWorld(world, index); }

int Client::citySymbolSize() const { return CityLayer::symbolSize(*this); }

const std::vector<Client::CityPlacement>& Client::cityPlacements() const { return layers->cities.placements(*this); }

// Tries four passes and returns at the first hit: label box, marker centre, the map field's city,
// then the nearest marker. Their order decides which city wins where they overlap.
std::optional<std::size_t> Client::cityAt(Point screen) const {
    const std::vector<CityPlacement>& placements = cityPlacements();
    // Floor keeps positions left of or above the origin apart from pixel 0: -0.5 becomes -1, where
    // a cast alone would give 0.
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
    // Squares are compared, so no root is needed: an offset of (3, 4) gives 25 and still hits. The
    // first placement in range wins, even if a later one is closer.
    for (const CityPlacement& p : placements) {
        if (squaredDistance(p) <= pickRadius * pickRadius) {
            return p.index;
        }
    }
    // This pass reads cityFields rather than the placements, so it checks citiesVisible itself.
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
        // Symbols up to 17 pixels keep the reach of 8; a larger one reaches half its size, so 24
        // gives 12.
        const double reach = p.symbolSize > 2 * nearestReach + 1 ? p.symbolSize / 2 : nearestReach;
        if (std::abs(screen.x - p.x) > reach || std::abs(screen.y - p.y) > reach) {
            continue;
        }
        // On equal distance the earlier placement stays.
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

// Letter case is ignored, and of several cities with the same name the first in the list is taken.
void Client::focusCity(std::string name) {
    const std::string wanted = upper(std::move(name));
    const auto found = std::find_if(world.cities.begin(), world.cities.end(),
                                    [&](const City& city) { return upper(city.name) == wanted; });
    // Throws before any member changes, so a failed search leaves view and selection as they were.
    if (!world.map.isWorld() || found == world.cities.end()) {
        throw std::runtime_error("Stadt nicht gefunden: " + wanted);
    }
    const std::size_t index = static_cast<std::size_t>(found - world.cities.begin());
    citiesVisible = true;
    focusGeography(found->geography, 1.5);
    panTo(cityWorld(index));
    selectedCity = index;
    selected = gameAt(cityWorld(index));
    // Comes last because the view has moved under a mouse that may have stayed still.
    updateHover();
}

}  // namespace zalvek
