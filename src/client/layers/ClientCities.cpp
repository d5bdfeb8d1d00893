// Cities on the map: where their symbols sit, which of them show at a zoom, their markers and
// collision-free labels, picking one under the mouse and focusing one by name.

#include "drawing/CityAnchors.hpp"
#include "Client.hpp"
#include "drawing/Font.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zalvek {

namespace {

// Zoom thresholds in pixels per degree of longitude: tier-1 cities from 5, tier 2 from 14,
// labels at text scale 2 from 12. Urban centres (tier 3) show from the detail zoom on.
constexpr double tierOneZoom = 5;
constexpr double tierTwoZoom = 14;
constexpr double largeLabelZoom = 12;
// A world narrower than this on screen shows no cities: their symbols would merge into one band
// (the whole Earth fits the map area six times over), and the copies of a tiny world map would
// fill the map area with many thousand symbols.
constexpr double minimumWorldWidth = 200;
// Symbols stay this far inside the map area: below the header's edge, above the footer, left
// of the panel.
constexpr int symbolInset = 5;
// The side of the marker squares below the detail zoom, and the shadow behind markers and
// labels.
constexpr int smallMarkerSize = 9;
constexpr SDL_Color cityShadow{19, 31, 34, 255};
constexpr SDL_Color capitalColor{232, 204, 136, 255};
// Picking: a marker's centre catches the mouse within this many pixels; the nearest marker
// within a square of this half-width when the markers are small.
constexpr double pickRadius = 5;
constexpr int nearestReach = 8;

// The linear storage index of a field, the key of cityFields.
int fieldKey(const Map& grid, Hex h) { return h.r * grid.width() + grid.column(h); }

// Half the side of the square a marker keeps free of labels.
int markerRadius(int symbolSize) { return (symbolSize > smallMarkerSize ? symbolSize : smallMarkerSize) / 2; }

LabelRect markerSquare(int x, int y, int radius) { return {x - radius, y - radius, 2 * radius + 1, 2 * radius + 1}; }

}  // namespace

void Client::placeCities() {
    tierCities = {};
    cityPlacementKey.reset();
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

const Client::TierCities& Client::citiesUpToTier(int maxTier) const {
    std::optional<TierCities>& kept = tierCities.at(static_cast<std::size_t>(maxTier));
    if (!kept || kept->listSize != world.cities.size()) {
        TierCities tier;
        tier.listSize = world.cities.size();
        std::vector<Point> positions;
        for (std::size_t i = 0; i < world.cities.size(); ++i) {
            if (world.cities[i].tier <= maxTier) {
                tier.cities.push_back(i);
                positions.push_back(cityWorld(i));
            }
        }
        tier.index = PointIndex(positions, world.map.wraps(), world.map.period());
        kept = std::move(tier);
    }
    return *kept;
}

int Client::citySymbolSize() const {
    if (!terrainDetailsVisible()) {
        return 0;
    }
    const Camera game = gameCamera();
    return static_cast<int>(std::floor(camera.scale * 1.6 * std::min(game.horizontalScale, game.verticalScale)));
}

const std::vector<Client::CityPlacement>& Client::cityPlacements() const {
    const CityPlacementKey key{currentKey(camera), hoveredCity,         selectedCity,
                               citiesVisible,      world.cities.data(), world.cities.size()};
    if (cityPlacementKey == key) {
        return placedCities;
    }
    cityPlacementKey = key;
    std::vector<CityPlacement>& placements = placedCities;
    placements.clear();
    if (!world.map.isWorld() || !citiesVisible) {
        return placements;
    }
    const int mapWidth = width - panelWidth;
    const LabelRect view{0, headerHeight, mapWidth, height - headerHeight - footerHeight};
    const double s = camera.scale;
    const double h = s * camera.horizontalScale;
    const double pixelsPerDegree = world.map.width() * h * sqrt3 / 360;
    const int maxTier = terrainDetailsVisible()             ? 3
                        : pixelsPerDegree >= tierTwoZoom ? 2
                        : pixelsPerDegree >= tierOneZoom ? 1
                                                         : 0;
    const int labelScale = pixelsPerDegree >= largeLabelZoom ? 2 : 1;
    const int symbolSize = citySymbolSize();
    const double period = world.map.width() * sqrt3;
    if (period * h < minimumWorldWidth) {
        return placements;
    }
    // Only the cities near the map area, a world unit wider on every side, can show in it.
    const double v = s * camera.verticalScale;
    const Point low{(0 - camera.x) / h - 1, (headerHeight - camera.y) / v - 1};
    const Point high{(mapWidth - camera.x) / h + 1, (height - footerHeight - camera.y) / v + 1};
    const auto addCopies = [&](std::size_t index) {
        const Point w = cityWorld(index);
        const double y = w.y * s * camera.verticalScale + camera.y;
        if (y < headerHeight + symbolInset || y > height - footerHeight - symbolInset) {
            return;
        }
        const int first = static_cast<int>(std::ceil(((0 - camera.x) / h - w.x) / period));
        const int last = static_cast<int>(std::floor(((mapWidth - camera.x) / h - w.x) / period));
        for (int k = first; k <= last; ++k) {
            const double x = (w.x + k * period) * h + camera.x;
            if (x < symbolInset || x > mapWidth - symbolInset) {
                continue;
            }
            placements.push_back({index, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
                                  labelScale, std::nullopt, symbolSize});
        }
    };
    const TierCities& shown = citiesUpToTier(maxTier);
    shown.index.near(low, high, [&](std::size_t i) { addCopies(shown.cities[i]); });
    // The selected city shows at every zoom. Its copies claim their labels first, so where
    // they enter the list does not matter.
    if (selectedCity && *selectedCity < world.cities.size() && world.cities[*selectedCity].tier > maxTier) {
        addCopies(*selectedCity);
    }

    const int radius = markerRadius(symbolSize);
    LabelSpace occupied(view);
    for (const CityPlacement& p : placements) {
        occupied.add(markerSquare(p.x, p.y, radius));
    }
    const auto priority = [&](const CityPlacement& p) {
        return (selectedCity == p.index ? 2 : 0) + (hoveredCity == p.index ? 1 : 0);
    };
    std::stable_sort(placements.begin(), placements.end(),
                     [&](const CityPlacement& a, const CityPlacement& b) { return priority(a) > priority(b); });
    for (CityPlacement& p : placements) {
        const int n = static_cast<int>(world.cities[p.index].name.size());
        const auto place = [&] {
            return placeLabelAround(
                p.x, p.y, 6 * p.scale * n, 7 * p.scale, view,
                [&](const LabelRect& r) { return occupied.blocked(r); }, radius);
        };
        p.label = place();
        if (!p.label && p.scale == 2) {
            p.scale = 1;
            p.label = place();
        }
        if (!p.label && priority(p) > 0) {
            // The selected and the hovered city always get their name, over other labels if need be.
            p.scale = 1;
            p.label = placeCityLabel(p.x, p.y, 6 * n, 7, view, {markerSquare(p.x, p.y, radius)}, radius);
        }
        if (p.label) {
            occupied.add(*p.label);
        }
    }
    return placements;
}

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

void Client::renderCities(SDL_Renderer* renderer) const {
    const std::vector<CityPlacement>& placements = cityPlacements();
    const auto colorOf = [&](std::size_t index) {
        return selectedCity == index ? gold : world.cities[index].capital ? capitalColor : ink;
    };
    for (const CityPlacement& p : placements) {
        const City& city = world.cities[p.index];
        if (p.symbolSize > 0) {
            cityGraphics.draw(renderer, {static_cast<double>(p.x), static_cast<double>(p.y)}, p.symbolSize,
                              CityGraphics::sizeStyle(city.population));
            continue;
        }
        const SDL_Color color = colorOf(p.index);
        rect(renderer, {p.x - 4, p.y - 4, 9, 9}, cityShadow);
        if (city.capital) {
            const SDL_Rect frame{p.x - 3, p.y - 3, 7, 7};
            sdlCheck(SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a));
            sdlCheck(SDL_RenderDrawRect(renderer, &frame));
            rect(renderer, {p.x - 1, p.y - 1, 3, 3}, color);
        } else {
            rect(renderer, {p.x - 2, p.y - 2, 5, 5}, color);
        }
    }
    // Backwards, so the selected and the hovered label, placed first, end on top.
    for (auto p = placements.rbegin(); p != placements.rend(); ++p) {
        if (const std::optional<LabelRect>& label = p->label) {
            rect(renderer, {label->x - 2, label->y - 2, label->w + 4, label->h + 4}, cityShadow);
            text(renderer, label->x, label->y, world.cities[p->index].name, colorOf(p->index), p->scale);
        }
    }
}

void Client::renderOperationCities(SDL_Renderer* renderer) const {
    const int size = citySymbolSize();
    if (world.map.isWorld() || size <= 0) {
        return;
    }
    forVisibleOn(world.map, camera, [&](Hex shown, Hex stored) {
        if (world.map.at(stored).terrain == Terrain::City) {
            cityGraphics.draw(renderer, camera.toScreen(hexToWorld(shown)), size, -1);
        }
    });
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
