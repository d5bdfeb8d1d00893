// Checks of the water under the mouse: seas by hover, across the date line and back to land.

#include "checks/CheckSupport.hpp"
#include "Client.hpp"

#include <array>
#include <string>

namespace zalvek::checks {

namespace {

bool hoversCountry(const Client& client, const char* id) {
    return client.hoveredCountry && client.world.countries.entries.at(*client.hoveredCountry).id == id;
}

}  // namespace

void checkSeaNames(Client& client) {
    struct Probe {
        const char* name;
        Point geography;  // open water, away from national waters
    };
    constexpr std::array probes{Probe{"Ostsee", {17.5, 55.5}},          Probe{"Adriatisches Meer", {15.5, 43.0}},
                                Probe{"Schwarzes Meer", {34.0, 43.5}},  Probe{"Atlantischer Ozean", {-35.0, 35.0}},
                                Probe{"Pazifischer Ozean", {-140, 10}}, Probe{"Nordsee", {3.5, 56.0}}};
    client.focusGeography(vienna, 1);
    for (const Probe& probe : probes) {
        require(client.world.seas.at(probe.geography) == probe.name,
                std::string("Meereszuordnung fehlgeschlagen: ") + probe.name);
        for (const double zoom : {1.0, 4.0, 12.0}) {
            hoverGeography(client, probe.geography, zoom);
            require(client.hoveredSea == probe.name && client.waterHoverHeading() == "MEER UNTER MAUS" &&
                        !client.selectedCountry,
                    std::string("Meeres-Mouseover fehlgeschlagen: ") + probe.name);
        }
        hoverAt(client, panelMiddle(client));
        require(!client.hoveredSea && client.waterHoverHeading().empty(),
                "Meeresname bleibt ausserhalb der Karte stehen");
    }

    // Both sides of the date line, seen in one view.
    client.centerOn(worldOfGeography(client.world.map, {180, 0}), 8);
    for (const double longitude : {179.8, 180.2}) {
        hoverAt(client, rounded(client.camera.toScreen(worldOfGeography(client.world.map, {longitude, 0}))));
        require(client.hoveredSea == "Pazifischer Ozean", "Meereszuordnung am Datumswechsel fehlgeschlagen");
    }

    // From the Adriatic onto Italy, and from the Black Sea onto Austria.
    const char* landing = "Wechsel von Meeres- zu Laender-Mouseover fehlgeschlagen";
    hoverGeography(client, probes[1].geography, 4);
    hoverAt(client, rounded(client.camera.toScreen(worldOfGeography(client.world.map, {13.0, 42.2}))));
    require(hoversCountry(client, "ITA") && !client.hoveredSea, landing);
    hoverGeography(client, probes[2].geography, 4);
    hoverGeography(client, {15.6, 47.6}, 4);
    require(hoversCountry(client, "AUT") && !client.hoveredSea, landing);
    pass("Meeres-Mouseover ohne Klick, Zoomstufen, Landwechsel und Datumswechsel");
}

void checkInlandWater(Client& client) {
    const Map& map = client.world.map;
    const int width = map.width();
    const int height = map.height();
    // Ringkoebing Fjord, a lagoon behind the dunes of Holmsland Klit, under the North Sea's outline:
    // before inland water had its own heading, the mouse there named the North Sea.
    const Hex field = map.hexAtGeography({8.17, 55.97});
    const bool inland = client.world.lakes.containsHex(field, width, height) ||
                        client.world.waterTerritories.isInteriorAtHex(field, width, height);
    const bool unnamed =
        !client.world.lakes.atHex(field, width, height) && !client.world.lakes.at(map.geography(field));
    require(map.at(field).terrain == Terrain::Water && inland && unnamed,
            "Testfall ist kein unbenanntes Binnengewaesser");
    require(client.world.seas.at(map.geography(field)).has_value(),
            "Testfall prueft den bisherigen Meer-Fallback nicht");
    for (const double zoom : {4.0, 10.0, 24.0, 48.0}) {
        client.focusGeography(map.geography(field), zoom);
        hoverAt(client, rounded(client.camera.toScreen(
                            nearestCopy(client, hexToWorld(field), client.camera.toWorld(client.mapCenter())))));
        require(client.hoveredInlandWater && !client.hoveredSea && client.waterHoverHeading() == "BINNENGEWAESSER",
                "Unbenanntes Binnengewaesser wird als Meer/Land angezeigt");
    }
    hoverAt(client, panelMiddle(client));
    require(!client.hoveredInlandWater && client.waterHoverHeading().empty(),
            "Binnengewaesser bleibt ueber der Seitenleiste sichtbar");

    // The Trondheimsfjord is sea water with a fjord's name, not inland water.
    hoverGeography(client, {10.4, 63.5}, 10);
    require(!client.hoveredInlandWater && client.waterHoverHeading() == "FJORD UNTER MAUS",
            "Echter Trondheimfjord wird faelschlich zum See umgedeutet");
    pass("Unbenannte Binnengewaesser ohne Meer-Fallback in vier Zoomstufen; echte Fjorde bleiben maritim");
}

}  // namespace zalvek::checks
