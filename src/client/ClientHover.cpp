// What lies under the mouse: field, country, city, water, bridge and river, in this order,
// each step able to use what the steps before it found.

#include "Client.hpp"

namespace zalvek {

void Client::updateHover() {
    const bool over = onMap(mouse);
    const Point pointed = camera.toWorld(mouse);
    hovered = over ? world.map.canonical(worldToHex(pointed)) : std::nullopt;
    hoveredCountry.reset();
    hoveredSea.reset();
    hoveredLake.reset();
    hoveredRiver.reset();
    hoveredBridge.reset();
    hoveredUrbanCity.reset();
    hoveredInlandWater = false;
    hoveredNationalWater = false;
    const bool geographic = world.map.isWorld() && over;
    const Point geography = geographic ? geographyOf(pointed) : Point{};
    if (geographic) {
        hoverCountry(geography);
    }

    hoverCity();
    if (hoveredCity) {
        cityDecidesCountry();
    }

    if (geographic && hovered) {
        hoverWater(geography);
        hoverUrbanArea();
    }
    // Bridge and river: the river layer's hit tests, the river one only while no city, lake,
    // inland or national water is hovered.
    hoveredBridge = bridgeUnderMouse();
    hoveredRiver = riverUnderMouse();
}

// The country grid's owner of the field; off the grid the country polygons, and on an unowned
// field the country of the first city standing on it.
void Client::hoverCountry(Point geography) {
    if (hovered) {
        hoveredCountry = countryForField(*hovered);
    }
    if (!hoveredCountry) {
        hoveredCountry = world.countries.at(geography);
    }
    if (!hoveredCountry && hovered) {
        for (const City& city : world.cities) {
            if (world.map.hexAtGeography(city.geography) == *hovered) {
                hoveredCountry = world.countries.at(city.geography);
                if (hoveredCountry) {
                    break;
                }
            }
        }
    }
}

// A hovered city stands for its own field, unless the mouse is on a city field already, and
// its own position decides the country.
void Client::cityDecidesCountry() {
    const City& city = world.cities.at(*hoveredCity);
    if (world.map.isWorld() && !(hovered && world.map.at(*hovered).terrain == Terrain::City)) {
        const bool anchored = *hoveredCity < world.cityAnchors.size() && world.cityAnchors[*hoveredCity];
        hovered = anchored ? *world.cityAnchors[*hoveredCity] : world.map.hexAtGeography(city.geography);
    }
    hoveredCountry = world.countries.at(city.geography);
}

// Lakes and river arms by outline, then by field; on a water field inland water, national
// water and the sea. Within national waters a sea is named only where it is marine, a local
// marine area or a fjord.
void Client::hoverWater(Point geography) {
    if (!hoveredCity) {
        hoveredLake = world.lakes.at(geography);
    }
    if (world.map.at(*hovered).terrain != Terrain::Water) {
        return;
    }
    const int w = world.map.width();
    const int h = world.map.height();
    const bool inland =
        world.lakes.containsHex(*hovered, w, h) || world.waterTerritories.isInteriorAtHex(*hovered, w, h);
    hoveredInlandWater = inland;
    hoveredNationalWater = hoveredCountry.has_value();
    if (!hoveredLake) {
        hoveredLake = world.lakes.atHex(*hovered, w, h);
    }
    if (inland || hoveredLake) {
        return;
    }
    if (const std::optional<std::string> sea = world.seas.at(geography)) {
        if (world.waterTerritories.isMarineAtHex(*hovered, w, h) || world.seas.isLocalMarine(*sea) || isFjord(*sea)) {
            hoveredSea = sea;
        }
    }
    if (!hoveredCountry) {
        hoveredSea = world.seas.at(geography);
    }
}

// On a city field of the game map where no city is hovered: the named city whose urban area
// holds the loaded map's field under the mouse or, where that field is no urban field, the first
// urban one among its neighbours.
void Client::hoverUrbanArea() {
    const std::optional<Hex> field = gameAt(camera.toWorld(mouse));
    if (hoveredCity || !field || gameMap().at(*field).terrain != Terrain::City) {
        return;
    }
    const UrbanAreas& areas = world.urbanAreas;
    const int w = world.map.width();
    if (areas.gridWidth() != w || areas.gridHeight() != world.map.height()) {
        return;
    }
    // The urban field's entry: the index of its centre, -1 for an area without one.
    const auto entryOf = [&](Hex at) -> std::optional<int> {
        const std::optional<Hex> h = world.map.canonical(at);
        if (!h) {
            return std::nullopt;
        }
        const int column = ((world.map.column(*h) % w) + w) % w;
        const auto found = areas.cells().find(static_cast<unsigned>(column + h->r * w));
        return found == areas.cells().end() ? std::nullopt : std::optional<int>(found->second);
    };
    std::optional<int> entry = entryOf(*hovered);
    for (const Hex& next : neighbors(*hovered)) {
        if (!entry) {
            entry = entryOf(next);
        }
    }
    if (entry && *entry >= 0) {
        const std::size_t city = world.urbanCityIndices.at(static_cast<std::size_t>(*entry));
        if (!world.cities.at(city).name.empty()) {
            hoveredUrbanCity = city;
        }
    }
}

}  // namespace zalvek
