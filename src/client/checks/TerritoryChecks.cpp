// Checks of the countries under the mouse where the polygons alone would not decide: water
// gaps inside countries, added islands and shores, disputed and recognised borders, national
// coastal waters and Norway's waters beside a Swedish border lake and the open North Sea.

#include "checks/CheckSupport.hpp"
#include "Client.hpp"

#include <array>
#include <optional>
#include <string>

namespace zalvek::checks {

namespace {

// The zooms at which a field is probed: from a few pixels wide to close up.
constexpr std::array fieldZooms{6.0, 12.0, 24.0, 48.0};

std::optional<std::size_t> countryIndex(const Client& client, const std::string& id) {
    const std::vector<Country>& entries = client.world.countries.entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].id == id) {
            return i;
        }
    }
    return std::nullopt;
}

bool hovers(const Client& client, const std::optional<std::size_t>& country) {
    return country && client.hoveredCountry == country;
}

// The field of the loaded map nearest to the geographic point, ring by ring up to `radius`
// fields away, that passes the test.
template <typename Test>
std::optional<Hex> fieldNear(const Client& client, Point geography, int radius, Test&& test) {
    const Map& map = client.world.map;
    const Hex start = map.hexAtGeography(geography);
    for (int d = 0; d <= radius; ++d) {
        for (int dq = -d; dq <= d; ++dq) {
            for (int dr = -d; dr <= d; ++dr) {
                if (std::abs(dq) + std::abs(dr) + std::abs(dq + dr) != 2 * d) {
                    continue;
                }
                if (const std::optional<Hex> h = map.canonical({start.q + dq, start.r + dr}); h && test(*h)) {
                    return h;
                }
            }
        }
    }
    return std::nullopt;
}

// The field's centre and points two thirds of the way to each corner, on the screen of the
// current view, in the world copy nearest the view's middle.
std::array<Point, 7> fieldProbes(const Client& client, Hex field) {
    const Point centre = nearestCopy(client, hexToWorld(field), client.camera.toWorld(client.mapCenter()));
    const std::array<Point, 6> around = corners(field);
    const Point shift{centre.x - hexToWorld(field).x, 0};
    std::array<Point, 7> probes{rounded(client.camera.toScreen(centre))};
    for (std::size_t i = 0; i < around.size(); ++i) {
        const Point corner{around[i].x + shift.x, around[i].y};
        probes[i + 1] = rounded(client.camera.toScreen(
            {centre.x + (corner.x - centre.x) * 2 / 3, centre.y + (corner.y - centre.y) * 2 / 3}));
    }
    return probes;
}

// Rests the mouse on every probe of the field at every probe zoom and asks `holds` each time.
// Where a city's marker or label takes the mouse, the city decides what is hovered, so those
// probes count for nothing; most probes must be free of cities.
template <typename Holds>
bool holdsOverField(Client& client, Hex field, Holds&& holds) {
    std::size_t asked = 0;
    for (const double zoom : fieldZooms) {
        client.centerOn(hexToWorld(field), zoom);
        for (const Point p : fieldProbes(client, field)) {
            hoverAt(client, p);
            if (client.hoveredCity) {
                continue;
            }
            if (!holds()) {
                return false;
            }
            ++asked;
        }
    }
    return asked * 2 >= fieldZooms.size() * 7;
}

// Shows the field at the map area's right edge, beside the side panel, and rests the mouse on
// it there.
void hoverAtPanelEdge(Client& client, Hex field) {
    client.centerOn(hexToWorld(field), fieldZooms.back());
    const Point at = client.camera.toScreen(hexToWorld(field));
    const SDL_Rect map = client.viewport();
    client.camera.x += map.x + map.w - 3 - at.x;
    hoverAt(client, rounded(client.camera.toScreen(hexToWorld(field))));
}

// A click on the field's centre, close up.
void clickField(Client& client, Hex field) {
    client.centerOn(hexToWorld(field), fieldZooms.back());
    click(client, fieldProbes(client, field).front());
}

Point intoPanel(const Client& client) {
    const PanelLayout parts = client.layout();
    return {parts.drawable(parts.panel).x + 40.0, client.mapCenter().y};
}

bool isWater(const Client& client, Hex h) { return client.world.map.at(h).terrain == Terrain::Water; }

}  // namespace

void checkWaterGaps(Client& client) {
    struct Gap {
        const char* id;
        Point geography;  // water that the country's territory encloses
    };
    constexpr std::array gaps{Gap{"DEU", {9.91, 54.63}},  Gap{"GBR", {-4.11, 57.67}},  Gap{"SWE", {14.55, 58.4}},
                              Gap{"FIN", {25.55, 61.55}}, Gap{"CAN", {-85.03, 81.96}}, Gap{"USA", {-112.5, 41.1}},
                              Gap{"RUS", {93.25, 76.06}}};
    for (const Gap& gap : gaps) {
        const std::string message = std::string("Interne Wasserluecke verliert Land oder wird zum Meer: ") + gap.id;
        const std::optional<std::size_t> country = countryIndex(client, gap.id);
        require(country.has_value(), message);
        const std::optional<Hex> field = fieldNear(client, gap.geography, 6, [&](Hex h) {
            return isWater(client, h) && client.world.countryGrid.territory(client.world.map, h) == country;
        });
        require(field.has_value(), message);
        client.focusGeography(gap.geography, fieldZooms.front());
        require(holdsOverField(client, *field, [&] { return hovers(client, country) && !client.hoveredSea; }), message);

        const char* panel = "Interne Wasserluecke verliert Landauswahl an der Seitenleiste";
        hoverAtPanelEdge(client, *field);
        require(hovers(client, country) && !client.hoveredSea, panel);
        click(client, client.mouse);
        hoverAt(client, intoPanel(client));
        require(client.selectedCountry == country && !client.hoveredCountry, panel);
    }
    pass("Interne Wasserluecken in sieben Laendern, vier Zoomstufen und an Hexrandpunkten");
}

void checkIslandsAndShores(Client& client) {
    struct Case {
        const char* id;
        Point geography;  // a field the water territories add as the country's land
        bool lakeShore;
    };
    constexpr std::array cases{
        Case{"SWE", {22.74, 65.88}, false}, Case{"USA", {-156.03, 71.31}, false}, Case{"RUS", {58.0, 81.82}, false},
        Case{"IDN", {95.01, 5.74}, false},  Case{"PHL", {121.99, 20.48}, false},  Case{"AUS", {142.78, -9.38}, false},
        Case{"NLD", {6.75, 53.62}, false},  Case{"POL", {18.72, 54.68}, false},   Case{"POL", {14.77, 54.03}, true},
    };
    const WaterTerritories& territories = client.world.waterTerritories;
    for (const Case& c : cases) {
        const std::string wrong = std::string("Insel-/Uferluecke ohne richtige Landesauswahl: ") + c.id;
        const std::optional<std::size_t> country = countryIndex(client, c.id);
        require(country.has_value(), wrong);
        const std::optional<Hex> field = fieldNear(client, c.geography, 3, [&](Hex h) {
            const int column = client.world.map.column(h);
            for (const WaterTerritories::Span& span : territories.landSpans(h.r)) {
                if (span.owner == *country && span.start <= column && column < span.end) {
                    return !isWater(client, h);
                }
            }
            return false;
        });
        require(field && client.world.countryGrid.territory(client.world.map, *field) == country,
                "Ergaenzte Insel-/Uferflaeche gehoert nicht zum Land");
        client.focusGeography(c.geography, fieldZooms.front());
        require(holdsOverField(client, *field, [&] { return hovers(client, country); }), wrong);

        // A click keeps the country selected while the mouse moves on, over the sea or the panel.
        const char* lasting = "Insel-/Uferluecke verliert dauerhafte Landesauswahl";
        clickField(client, *field);
        require(client.selectedCountry == country, lasting);
        hoverAt(client, {5, static_cast<double>(client.viewport().y + 5)});
        hoverAt(client, intoPanel(client));
        require(client.selectedCountry == country, lasting);

        if (c.lakeShore) {
            // The lake beside the added shore is a lake, not open sea.
            const std::optional<Hex> lake = fieldNear(client, c.geography, 3, [&](Hex h) {
                return isWater(client, h) &&
                       client.world.lakes.containsHex(h, client.world.map.width(), client.world.map.height());
            });
            require(lake.has_value(), "Ergaenztes Seeufer faelschlich als offenes Meer angezeigt");
            client.centerOn(hexToWorld(*lake), fieldZooms[1]);
            hoverAt(client, fieldProbes(client, *lake).front());
            require(!client.hoveredSea, "Ergaenztes Seeufer faelschlich als offenes Meer angezeigt");
        }
    }

    // Bir Tawil, claimed by neither neighbour, is an area of its own.
    const std::optional<std::size_t> birTawil = countryIndex(client, "BRT");
    press(client, SDLK_ESCAPE);
    hoverGeography(client, {33.75, 21.85}, fieldZooms[1]);
    require(hovers(client, birTawil) && client.countrySelectionLabel().rfind("GEBIET: ", 0) == 0,
            "Bir Tawil verliert seinen gesonderten Gebietsstatus");
    pass("Ergaenzte Inseln und Seeufer, zehn Faelle in vier Zoomstufen mit Randpunkten und Gebietsstatus");
}

void checkRecognisedBorders(Client& client) {
    struct Case {
        const char* name;
        Point geography;
        const char* id;
        bool disputed;
    };
    // Places where the borders follow international recognition: occupied or breakaway areas
    // belong to the recognised state, disputed areas are areas of their own.
    constexpr std::array cases{
        Case{"Krim", {34.1, 45.0}, "UKR", false},      Case{"Nordzypern", {33.6, 35.3}, "CYP", false},
        Case{"Somaliland", {45.5, 9.6}, "SOM", false}, Case{"Golanhoehen", {35.75, 33.05}, "SYR", false},
        Case{"Baikonur", {63.4, 45.8}, "KAZ", false},  Case{"Westsahara", {-12.5, 24.5}, "SAH", true},
        Case{"Aksai Chin", {79.3, 35.3}, "AKS", true}, Case{"Abyei", {28.4, 9.7}, "ABY", true},
        Case{"Kosovo", {20.8, 42.5}, "KOS", true},
    };
    for (const Case& c : cases) {
        client.focusGeography(c.geography, 8);
        hoverGeography(client, c.geography, 8);
        require(hovers(client, countryIndex(client, c.id)),
                std::string("Anerkennungsorientierte Laenderauswahl falsch: ") + c.name);
        const std::string label = client.countrySelectionLabel();
        require(label.rfind(c.disputed ? "GEBIET: " : "LAND: ", 0) == 0,
                std::string("Gebiet wird faelschlich als unstrittiger Staat bezeichnet: ") + c.name);
    }
    pass("International orientierte Grenzen und gesonderter Streitgebietsstatus in neun Faellen");
}

void checkCoastalWaters(Client& client) {
    struct Coast {
        const char* id;
        Point geography;  // near the country's coast
    };
    constexpr std::array coasts{Coast{"DEU", {8.3, 54.4}},   Coast{"HRV", {15.2, 44.1}},  Coast{"GRC", {23.9, 38.2}},
                                Coast{"CAN", {-63.5, 44.5}}, Coast{"JPN", {139.9, 35.4}}, Coast{"PHL", {120.9, 14.5}},
                                Coast{"IDN", {106.8, -6.0}}};
    const int width = client.world.map.width();
    const int height = client.world.map.height();
    for (const Coast& coast : coasts) {
        const std::optional<std::size_t> country = countryIndex(client, coast.id);
        // National sea water next to the country's own land, so that its border runs along it.
        const std::optional<Hex> field = fieldNear(client, coast.geography, 12, [&](Hex h) {
            if (!isWater(client, h) || !client.world.waterTerritories.isMarineAtHex(h, width, height)) {
                return false;
            }
            for (const Hex n : client.world.map.adjacent(h)) {
                if (client.world.countryGrid.territory(client.world.map, n) == country) {
                    return true;
                }
            }
            return false;
        });
        require(country && field, std::string("Kuestengewaesser ohne belegte maritime Quelle: ") + coast.id);
        require(client.world.countryGrid.owner(client.world.map, *field) == country &&
                    !client.world.countryGrid.territory(client.world.map, *field),
                std::string("Kuestengewaesser falsch zugeordnet oder umrandet: ") + coast.id);
        client.focusGeography(coast.geography, fieldZooms.front());
        require(holdsOverField(client, *field, [&] { return hovers(client, country) && client.hoveredNationalWater; }),
                std::string("Kuestengewaesser falsch zugeordnet oder umrandet: ") + coast.id);
        clickField(client, *field);
        require(client.selectedCountry == country,
                std::string("Weltweite Gewaesser-Klickzuordnung falsch: ") + coast.id);
        hoverAt(client, intoPanel(client));
        require(client.selectedCountry == country,
                std::string("Weltweite Landesauswahl bleibt nicht bestehen: ") + coast.id);
    }
    pass("Belegte maritime Landeszuordnung in sieben weiteren Laendern und vier Zoomstufen");
}

void checkNorwegianWaters(Client& client) {
    const std::optional<std::size_t> norway = countryIndex(client, "NOR");
    const std::optional<std::size_t> sweden = countryIndex(client, "SWE");
    const int width = client.world.map.width();
    const int height = client.world.map.height();
    // Norwegian sea water off Bergen that the hover names as a sea.
    const Point bergen{4.9, 60.4};
    const std::optional<Hex> field = fieldNear(client, bergen, 12, [&](Hex h) {
        return isWater(client, h) && client.world.waterTerritories.isMarineAtHex(h, width, height) &&
               client.world.countryGrid.owner(client.world.map, h) == norway &&
               client.world.seas.at(client.world.map.geography(h));
    });
    const char* lost = "Norwegisches Gewaesser verliert sein Land oder wird zum offenen Meer";
    require(norway && field, lost);
    client.focusGeography(bergen, fieldZooms.front());
    require(holdsOverField(
                client, *field,
                [&] { return client.activeCountry() == norway && client.waterHoverHeading() == "MEER UNTER MAUS"; }),
            lost);
    clickField(client, *field);
    require(client.selectedCountry == norway, "Gewaesserklick behaelt Norwegen nicht aktiv");
    client.event(wheelEvent(0, 1));
    require(client.activeCountry() == norway && client.hoveredCountry == norway, "Zoom verliert Gewaesserland");
    hoverAt(client, intoPanel(client));
    require(client.selectedCountry == norway, "Land wird beim Wechsel zur Seitenleiste abgewaehlt");

    // The Rogen, a lake on the border, lies on the Swedish side.
    const Country* rogen = nullptr;
    for (const Country& lake : client.world.lakes.areas()) {
        if (lake.id == "1159106783") {
            rogen = &lake;
        }
    }
    require(rogen != nullptr, "Schwedische Seite des Rogen nicht geprueft");
    const Hex low =
        client.world.map.hexAtGeography({rogen->polygons.front().minimum.x, rogen->polygons.front().maximum.y});
    const Hex high =
        client.world.map.hexAtGeography({rogen->polygons.front().maximum.x, rogen->polygons.front().minimum.y});
    std::size_t listed = 0;
    for (int r = low.r; r <= high.r; ++r) {
        for (int column = client.world.map.column(low) - 1; column <= client.world.map.column(high) + 1; ++column) {
            const Hex h = client.world.map.hexAt(column, r);
            if (client.world.lakes.atHex(h, width, height) == rogen->name) {
                ++listed;
                require(client.world.countryGrid.owner(client.world.map, h) == sweden,
                        "Schwedischer Grenzsee wird Norwegen zugeschlagen");
            }
        }
    }
    require(listed > 0, "Schwedische Seite des Rogen nicht geprueft");

    press(client, SDLK_ESCAPE);
    require(!client.selectedCountry, "Escape waehlt das Land nicht ab");
    client.centerOn(hexToWorld(*field), fieldZooms[1]);
    hoverAt(client, fieldProbes(client, *field).front());
    hoverGeography(client, {3.5, 56.0}, fieldZooms[1]);
    require(!client.activeCountry() && client.hoveredSea == "Nordsee",
            "Offene Nordsee uebernimmt das zuvor ausgewaehlte Land");
    pass(
        "Norwegen bleibt auf Gewaessern aktiv, Randpunkte/Klick/Zoom/Seitenleiste; Schweden und offene See bleiben "
        "getrennt");
}

}  // namespace zalvek::checks
