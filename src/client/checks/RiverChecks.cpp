// Checks of the river layer: river names under the mouse on the smoothed river paths, and
// bridge building with B and a click.

#include "checks/CheckSupport.hpp"
#include "Client.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace zalvek::checks {

namespace {

// Where a river of that name runs closest to a geographic point: the midpoint of the border
// between the two fields of its nearest edge, in world units of the loaded map.
std::optional<Point> riverNear(const Client& client, const std::string& name, Point geography) {
    const Map& map = client.world.map;
    const Point anchor = hexToWorld(map.hexAtGeography(geography));
    std::optional<Point> best;
    double nearest = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < map.rivers().size(); ++i) {
        if (client.world.riverNames.at(i) != name) {
            continue;
        }
        const RiverEdge& edge = map.rivers()[i];
        const Point a = nearestCopy(client, hexToWorld(edge.a), anchor);
        const Point b = nearestCopy(client, hexToWorld(edge.b), a);
        const Point middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
        const double d = std::hypot(middle.x - anchor.x, middle.y - anchor.y);
        if (d < nearest) {
            nearest = d;
            best = middle;
        }
    }
    return best;
}

// The points of the smoothed river paths in the map area, nearest to the screen point first.
std::vector<Point> pathPointsNear(const Client& client, Point screen) {
    std::vector<Point> points;
    for (const auto& path : client.riverGraphics().geometry().paths) {
        for (const Point p : path.points) {
            if (client.onMap(p)) {
                points.push_back(p);
            }
        }
    }
    const auto distance = [&](Point p) { return std::hypot(p.x - screen.x, p.y - screen.y); };
    std::sort(points.begin(), points.end(), [&](Point a, Point b) { return distance(a) < distance(b); });
    return points;
}

// The river under the mouse resting on the smoothed path nearest the middle of the map area.
std::optional<std::string> riverAtPath(Client& client) {
    const std::vector<Point> points = pathPointsNear(client, client.mapCenter());
    if (points.empty()) {
        return std::nullopt;
    }
    hoverAt(client, points.front());
    return client.hoveredRiver;
}

}  // namespace

void checkRiverNames(Client& client) {
    struct Reach {
        const char* name;
        Point geography;  // a stretch away from towns and confluences
    };
    constexpr std::array reaches{Reach{"Donau", {15.2, 48.2}}, Reach{"March", {16.95, 48.5}},
                                 Reach{"Rhein", {7.6, 50.2}}};
    for (const Reach& reach : reaches) {
        const std::optional<Point> river = riverNear(client, reach.name, reach.geography);
        for (const double zoom : {3.0, 8.0, 18.0}) {
            const std::string message = std::string("Fluss-Mouseover fehlt: ") + reach.name + ", Zoom " + number(zoom);
            require(river.has_value(), message);
            client.focusGeography(reach.geography, zoom);
            client.centerOn(*river, zoom);
            require(riverAtPath(client) == reach.name, message);
            // The same river one world further east.
            client.centerOn({river->x + client.world.map.period(), river->y}, zoom);
            require(riverAtPath(client) == reach.name, message);
        }
    }

    // The river drawn on under the side panel is not named there.
    const std::optional<Point> danube = riverNear(client, "Donau", reaches[0].geography);
    client.centerOn(*danube, 8);
    const Point underPanel = panelMiddle(client);
    client.camera.x += underPanel.x - client.mapCenter().x;
    hoverAt(client, rounded(client.camera.toScreen(*danube)));
    require(!client.hoveredRiver, "Flussname bleibt ueber Seitenleiste sichtbar");

    client.fit();
    hoverAt(client, rounded(client.camera.toScreen(*danube)));
    require(!client.hoveredRiver, "Flussname bleibt in Weltuebersicht sichtbar");
    pass("Donau, March und Rhein per Mouseover auf geglaetteten Flusslaeufen, Zoom und Weltkopie");
}

void checkBridgeBuilding(Client& client) {
    const Map& map = client.world.map;
    const std::optional<Point> river = riverNear(client, "March", {16.95, 48.5});
    require(river.has_value(), "Geglaetteter Fluss nicht anklickbar");
    client.focusGeography({16.95, 48.5}, 18);
    client.centerOn(*river, 18);

    // A place on the smoothed path where a click would bridge a river between two land fields.
    const auto bridgeable = [&](const RiverGraphics::Choice& choice) {
        if (choice.source >= map.rivers().size()) {
            return false;
        }
        const RiverEdge& edge = map.rivers()[choice.source];
        return !map.bridgeBetween(edge.a, edge.b) && map.at(edge.a).terrain != Terrain::Water &&
               map.at(edge.b).terrain != Terrain::Water;
    };
    std::optional<Point> place;
    for (const Point p : pathPointsNear(client, client.mapCenter())) {
        hoverAt(client, rounded(p));
        if (const std::optional<RiverGraphics::Choice> choice = client.bridgeCandidate();
            choice && bridgeable(*choice)) {
            place = rounded(p);
            break;
        }
    }
    require(place.has_value(), "Geglaetteter Fluss nicht anklickbar");
    const std::size_t source = client.bridgeCandidate()->source;
    const RiverEdge edge = map.rivers()[source];

    press(client, SDLK_b);
    require(client.bridgeMode, "Brueckenmodus nicht aktiv");

    // The grid edges that carry this river, with their bridges before the build.
    const auto gridBridges = [&] {
        std::vector<bool> bridges;
        if (client.world.regularMap) {
            for (const std::size_t e : client.world.regularMap->sourceRiverEdges(source)) {
                bridges.push_back(client.world.regularMap->rivers()[e].bridge);
            }
        }
        return bridges;
    };
    const std::vector<bool> before = gridBridges();
    const unsigned generation = client.mapGeneration;
    click(client, *place);
    require(map.bridgeBetween(edge.a, edge.b) && client.mapGeneration != generation && !client.miniTexture &&
                client.movementMessage == "Bruecke gebaut - Flusssperre aufgehoben. B/ESC: Beenden",
            "Bruecke per Mausklick nicht gebaut");

    client.world.map.setBridge(edge.a, edge.b, false);
    if (client.world.regularMap) {
        client.world.regularMap->syncSourceBridge(client.world.map, source);
    }
    ++client.mapGeneration;
    client.miniTexture.reset();
    require(!map.bridgeBetween(edge.a, edge.b) && gridBridges() == before, "Testbruecke nicht entfernt");

    press(client, SDLK_ESCAPE);
    require(!client.bridgeMode, "Brueckenmodus per Escape nicht beendet");
    pass("Brueckenbau per B/Klick, Kartenwechsel und Escape");
}

}  // namespace zalvek::checks
