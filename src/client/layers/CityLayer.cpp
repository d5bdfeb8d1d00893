// The city layer: which cities show at a zoom, their markers and collision-free labels.

#include "layers/CityLayer.hpp"

#include "Client.hpp"
#include "drawing/Font.hpp"
#include "layers/ObjectiveLayer.hpp"

#include <algorithm>
#include <cmath>

namespace zalvek {

namespace {

// Zoom thresholds in pixels per degree of longitude: tier-1 cities from 5, tier 2 from 14,
// labels at twice the interface's text scale from 12. Urban centres (tier 3) show from the
// detail zoom on.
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
// The shadow's margin around a label at interface scale 1; it grows with the scale.
constexpr int labelShadowMargin = 2;
constexpr SDL_Color capitalColor{232, 204, 136, 255};

// Half the side of the square a marker keeps free of labels.
int markerRadius(int symbolSize) { return (symbolSize > smallMarkerSize ? symbolSize : smallMarkerSize) / 2; }

LabelRect markerSquare(int x, int y, int radius) { return {x - radius, y - radius, 2 * radius + 1, 2 * radius + 1}; }

}  // namespace

bool CityLayer::shown(const Client&) const { return true; }

void CityLayer::draw(const Client& client, const LayerCanvas& canvas) {
    renderOperationCities(client, canvas.renderer);
    renderCities(client, canvas.renderer);
}

void CityLayer::dropCache() {
    tierCities_ = {};
    forgetPlacements();
}

void CityLayer::forgetPlacements() { placementKey_.reset(); }

const CityLayer::TierCities& CityLayer::citiesUpToTier(const Client& client, int maxTier) {
    const World& world = client.world;
    std::optional<TierCities>& kept = tierCities_.at(static_cast<std::size_t>(maxTier));
    if (!kept || kept->listSize != world.cities.size()) {
        TierCities tier;
        tier.listSize = world.cities.size();
        std::vector<Point> positions;
        for (std::size_t i = 0; i < world.cities.size(); ++i) {
            if (world.cities[i].tier <= maxTier) {
                tier.cities.push_back(i);
                positions.push_back(client.cityWorld(i));
            }
        }
        tier.index = PointIndex(positions, world.map.wraps(), world.map.period());
        kept = std::move(tier);
    }
    return *kept;
}

int CityLayer::symbolSize(const Client& client) {
    if (!client.terrainDetailsVisible()) {
        return 0;
    }
    const Camera game = client.gameCamera();
    return static_cast<int>(
        std::floor(client.camera.scale * 1.6 * std::min(game.horizontalScale, game.verticalScale)));
}

const std::vector<CityPlacement>& CityLayer::placements(const Client& client) {
    const World& world = client.world;
    const Camera& camera = client.camera;
    const std::optional<std::size_t>& hoveredCity = client.hoveredCity;
    const std::optional<std::size_t>& selectedCity = client.selectedCity;
    std::vector<Hex> unitFields;
    if (client.unitsVisible()) {
        for (const Unit& unit : world.army.units()) {
            unitFields.push_back(unit.position);
        }
    }
    std::vector<Hex> objectiveFields;
    if (world.battle) {
        for (const Objective& objective : world.battle->objectives()) {
            objectiveFields.push_back(objective.position);
        }
    }
    PlacementKey key{client.currentKey(camera), hoveredCity,         selectedCity,
                     client.citiesVisible,      world.cities.data(), world.cities.size(),
                     std::move(unitFields),     std::move(objectiveFields)};
    if (placementKey_ == key) {
        return placed_;
    }
    placementKey_ = std::move(key);
    std::vector<CityPlacement>& placements = placed_;
    placements.clear();
    if (!world.map.isWorld() || !client.citiesVisible) {
        return placements;
    }
    const SDL_Rect area = client.viewport();
    const int mapBottom = area.y + area.h;
    const int mapWidth = area.x + area.w;
    const LabelRect view{area.x, area.y, area.w, area.h};
    const double s = camera.scale;
    const double h = s * camera.horizontalScale;
    const double pixelsPerDegree = world.map.width() * h * sqrt3 / 360;
    const int maxTier = client.terrainDetailsVisible()      ? 3
                        : pixelsPerDegree >= tierTwoZoom ? 2
                        : pixelsPerDegree >= tierOneZoom ? 1
                                                         : 0;
    // Labels grow with the interface, as the panel's text does.
    const int textScale = client.uiScale;
    const int labelScale = (pixelsPerDegree >= largeLabelZoom ? 2 : 1) * textScale;
    const int markerSize = symbolSize(client);
    const double period = world.map.period();
    if (period * h < minimumWorldWidth) {
        return placements;
    }
    // Only the cities near the map area, a world unit wider on every side, can show in it.
    const double v = s * camera.verticalScale;
    const Point low{(0 - camera.x) / h - 1, (area.y - camera.y) / v - 1};
    const Point high{(mapWidth - camera.x) / h + 1, (mapBottom - camera.y) / v + 1};
    const auto addCopies = [&](std::size_t index) {
        const Point w = client.cityWorld(index);
        const double y = w.y * s * camera.verticalScale + camera.y;
        if (y < area.y + symbolInset || y > mapBottom - symbolInset) {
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
                                  labelScale, std::nullopt, markerSize});
        }
    };
    const TierCities& shown = citiesUpToTier(client, maxTier);
    shown.index.near(low, high, [&](std::size_t i) { addCopies(shown.cities[i]); });
    // The selected city shows at every zoom. Its copies claim their labels first, so where
    // they enter the list does not matter.
    if (selectedCity && *selectedCity < world.cities.size() && world.cities[*selectedCity].tier > maxTier) {
        addCopies(*selectedCity);
    }

    const int radius = markerRadius(markerSize);
    LabelSpace occupied(view);
    for (const CityPlacement& p : placements) {
        occupied.add(markerSquare(p.x, p.y, radius));
    }
    const std::optional<SDL_Rect> bar = client.scaleBarBox();
    const LabelRect barBox = bar ? LabelRect{bar->x, bar->y, bar->w, bar->h} : LabelRect{};
    occupied.add(barBox);
    if (const UnitSizing units = client.unitSizing(); units.form != UnitForm::Hidden) {
        for (const Unit& unit : world.army.units()) {
            client.unitCopies(unit, [&](Point at) {
                const SDL_Rect box = unitBox(at, units);
                occupied.add({box.x, box.y, box.w, box.h});
            });
        }
    }
    if (world.battle) {
        for (const Objective& objective : world.battle->objectives()) {
            Unit field;
            field.position = objective.position;
            client.unitCopies(field, [&](Point at) {
                const ObjectiveMarker marker = objectiveMarker(client, at, objective.name);
                occupied.add({marker.box.x, marker.box.y, marker.box.w, marker.box.h});
                if (marker.name) {
                    occupied.add({marker.name->x, marker.name->y, marker.name->w, marker.name->h});
                }
            });
        }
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
        if (!p.label && p.scale > textScale) {
            p.scale = textScale;
            p.label = place();
        }
        if (!p.label && priority(p) > 0) {
            // The selected and the hovered city always get their name, over other labels if need be.
            p.scale = textScale;
            p.label = placeCityLabel(p.x, p.y, 6 * textScale * n, 7 * textScale, view,
                                     {markerSquare(p.x, p.y, radius), barBox}, radius);
        }
        if (p.label) {
            occupied.add(*p.label);
        }
    }
    return placements;
}

void CityLayer::renderCities(const Client& client, SDL_Renderer* renderer) {
    const std::vector<CityPlacement>& placed = placements(client);
    const std::vector<City>& cities = client.world.cities;
    const auto colorOf = [&](std::size_t index) {
        return client.selectedCity == index ? gold : cities[index].capital ? capitalColor : ink;
    };
    for (const CityPlacement& p : placed) {
        const City& city = cities[p.index];
        if (p.symbolSize > 0) {
            client.cityGraphics.draw(renderer, {static_cast<double>(p.x), static_cast<double>(p.y)}, p.symbolSize,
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
    for (auto p = placed.rbegin(); p != placed.rend(); ++p) {
        if (const std::optional<LabelRect>& label = p->label) {
            const int margin = labelShadowMargin * client.uiScale;
            rect(renderer, {label->x - margin, label->y - margin, label->w + 2 * margin, label->h + 2 * margin},
                 cityShadow);
            text(renderer, label->x, label->y, cities[p->index].name, colorOf(p->index), p->scale);
        }
    }
}

void CityLayer::renderOperationCities(const Client& client, SDL_Renderer* renderer) {
    const int size = symbolSize(client);
    const Map& map = client.world.map;
    if (map.isWorld() || size <= 0) {
        return;
    }
    client.forVisibleOn(map, client.camera, [&](Hex shown, Hex stored) {
        if (map.at(stored).terrain == Terrain::City) {
            client.cityGraphics.draw(renderer, client.camera.toScreen(hexToWorld(shown)), size, -1);
        }
    });
}

}  // namespace zalvek
