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

}  // namespace zalvek
