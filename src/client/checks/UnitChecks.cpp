// Checks of the units on the map and the orders given with mouse and keys: counters and symbols
// at every zoom, selection, range, move and turn change with the loaded army, and an attack click with
// simultaneous return fire on a small battle of its own, its decided end and the restart.

#include "checks/CheckSupport.hpp"
#include "Client.hpp"
#include "drawing/WorldOverview.hpp"
#include "layers/UnitLayer.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace zalvek::checks {

namespace {

// Three land fields in a row: the Blue tank, the Red infantry beside it, and the objective
// three fields further on.
struct Arena {
    Hex blue;
    Hex red;
    Hex objective;
};

Arena arenaNear(const Map& game, Point geography) {
    const Hex start = game.hexAtGeography(geography);
    const auto land = [&](Hex h) {
        const std::optional<Hex> c = game.canonical(h);
        return c && game.at(*c).terrain != Terrain::Water;
    };
    for (int step = 0; step < 64; ++step) {
        const Hex blue{start.q + step, start.r};
        const Hex red{blue.q + 1, blue.r};
        const Hex objective{blue.q + 4, blue.r};
        if (land(blue) && land(red) && land(objective)) {
            return {*game.canonical(blue), *game.canonical(red), *game.canonical(objective)};
        }
    }
    throw std::runtime_error("Kampfklick, Gegenfeuer oder Endzustand fehlerhaft");
}

// A units document with one Blue tank and one weak Red infantry; every land terrain is open to
// both. The unit list is the one the map reads.
std::string unitsDocument(const Map& game, const Arena& arena) {
    nlohmann::json costs;
    for (int t = 0; t < terrainCount; ++t) {
        const Terrain terrain = static_cast<Terrain>(t);
        costs[std::string(terrainId(terrain))] = terrain == Terrain::Water ? nlohmann::json() : nlohmann::json(1);
    }
    const auto type = [&](const char* id, const char* name, const char* kind) {
        return nlohmann::json{{"id", id},      {"name", name},   {"class", kind},
                              {"movement", 4}, {"road_cost", 1}, {"costs", costs}};
    };
    const auto unit = [&](int id, int side, const char* name, const char* kind, int strength, Hex field) {
        nlohmann::json entry{{"id", id}, {"side", side}, {"name", name}, {"type", kind}, {"strength", strength}};
        if (game.isWorld()) {
            const Point geography = game.geography(field);
            entry["longitude"] = geography.x;
            entry["latitude"] = geography.y;
        } else {
            entry["q"] = field.q;
            entry["r"] = field.r;
        }
        return entry;
    };
    const nlohmann::json document{
        {"schema_version", 1},
        {"types", {type("tank", "Testpanzer", "tank"), type("infantry", "Testinfanterie", "infantry")}},
        {game.isWorld() ? "world_units" : "operation_units",
         {unit(1, 0, "Testpanzer", "tank", 10, arena.blue), unit(2, 1, "Testinfanterie", "infantry", 2, arena.red)}},
    };
    return document.dump();
}

// A unit symbol's place on the screen, one per visible copy.
struct Symbol {
    int unit;
    Point centre;
    SDL_Rect bounds;
};

std::vector<Symbol> visibleSymbols(const Client& client) {
    std::vector<Symbol> symbols;
    for (const Unit& unit : client.world.army.units()) {
        client.unitCopies(unit, [&](Point at) {
            symbols.push_back({unit.id, at, unitBox(at, client.unitSizing())});
        });
    }
    return symbols;
}

}  // namespace

// Whether the unit layer, drawn alone onto black, leaves any pixel of the map area lit.
bool unitsDrawn(const Client& client, SDL_Renderer* renderer) {
    const SDL_Rect area = client.viewport();
    const OffscreenTarget target(renderer, client.width, client.height);
    target.clear();
    UnitLayer::renderUnits(client, renderer);
    const std::vector<std::uint32_t> pixels = target.pixels(area);
    return std::any_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return (p & 0xFFFFFFu) != 0; });
}

void checkUnitSymbols(Client& client, SDL_Renderer* renderer) {
    const Unit first = client.world.army.units().front();
    for (const double zoom : {0.01, 0.1, 1.0, 2.0, 3.0, 4.0, 8.0, 12.0, 18.0, 32.0, 85.0}) {
        client.centerOn(client.gameWorld(first.position), zoom);
        press(client, SDLK_ESCAPE);
        const bool shown = client.unitsVisible();
        require(unitsDrawn(client, renderer) == shown,
                (shown ? "Einheiten nicht gezeichnet bei Zoom " : "Ausgeblendete Einheit gezeichnet bei Zoom ") +
                    number(zoom));
        if (!shown) {
            client.unitCopies(first, [&](Point at) {
                click(client, rounded(at));
                require(!client.unitAt(rounded(at)) && !client.selectedUnit, "Ausgeblendete Einheit anklickbar");
            });
            continue;
        }
        const std::vector<Symbol> symbols = visibleSymbols(client);
        for (std::size_t i = 0; i < symbols.size(); ++i) {
            for (std::size_t j = i + 1; j < symbols.size(); ++j) {
                require(!SDL_HasIntersection(&symbols[i].bounds, &symbols[j].bounds),
                        "Einheitensymbole ueberlappen bei Zoom " + number(zoom));
            }
        }
        // The centre and the four corners of each box: a click picks the unit where the point
        // lies on its field, and the unit of the field it lies on (or none) where the corner
        // reaches into a neighbouring field.
        for (const Symbol& symbol : symbols) {
            const SDL_Rect& box = symbol.bounds;
            const int right = box.x + box.w - 1;
            const int bottom = box.y + box.h - 1;
            const Point points[] = {rounded(symbol.centre), {1.0 * box.x, 1.0 * box.y}, {1.0 * right, 1.0 * box.y},
                                    {1.0 * box.x, 1.0 * bottom}, {1.0 * right, 1.0 * bottom}};
            for (const Point at : points) {
                const std::optional<Hex> field = client.gameAt(client.camera.toWorld(at));
                if (!client.onMap(at) || !field) {
                    continue;
                }
                const Unit* there = client.world.army.at(*field);
                press(client, SDLK_ESCAPE);
                click(client, at);
                require(client.selectedUnit == (there ? std::optional<int>(there->id) : std::nullopt),
                        "Skaliertes Einheitensymbol nicht anklickbar bei Zoom " + number(zoom));
            }
            const Unit* unit = client.world.army.find(symbol.unit);
            require(client.gameAt(client.camera.toWorld(rounded(symbol.centre))) == unit->position,
                    "Einheit steht nicht in der Mitte ihres Feldes");
        }
    }
    pass("Einheiten ab Zaehler-Zoom sichtbar und anklickbar, Zaehler und Symbole ohne Ueberlappung");
}

void checkUnitOrders(Client& client) {
    const char* selection = "Einheitenauswahl oder Reichweite fehlerhaft";
    client.fit();
    press(client, SDLK_u);
    const Unit* unit = client.selectedUnit ? client.world.army.find(*client.selectedUnit) : nullptr;
    require(unit && unit->side == 0 && client.camera.scale == 18 && client.movementPreviewVisible(), selection);
    const int id = unit->id;
    const auto onScreen = [&](Hex h) {
        return rounded(client.camera.toScreen(
            nearestCopy(client, client.gameWorld(h), client.camera.toWorld(client.mapCenter()))));
    };
    press(client, SDLK_ESCAPE);
    click(client, onScreen(unit->position));
    require(client.selectedUnit == id && client.movementPreviewVisible(), selection);

    // The dearest reachable field that a click can reach without hitting a unit symbol.
    const std::vector<Symbol> symbols = visibleSymbols(client);
    std::optional<Hex> target;
    int cost = 0;
    for (const auto& [field, node] : client.range) {
        const Point at = onScreen(field);
        const SDL_Point pixel{static_cast<int>(at.x), static_cast<int>(at.y)};
        const bool covered = std::any_of(symbols.begin(), symbols.end(),
                                         [&](const Symbol& s) { return SDL_PointInRect(&pixel, &s.bounds); });
        if (node.cost > cost && client.onMap(at) && !covered && client.gameAt(client.camera.toWorld(at)) == field) {
            target = field;
            cost = node.cost;
        }
    }
    require(target.has_value(), "Kein Testziel erreichbar");
    const int remaining = unit->remaining;
    click(client, onScreen(*target));
    unit = client.world.army.find(id);
    require(unit && unit->position == *target && unit->moved && unit->remaining == remaining - cost,
            "Einheitenbewegung oder Bewegungspunkte fehlerhaft");
    require(!client.movementPreviewVisible(), "Bewegungsanzeige bleibt nach dem Ziehen sichtbar");

    const WorldOverview mini = client.miniGeometry();
    const Point spot = rounded({mini.area.x + mini.area.w * 0.8, mini.area.y + mini.area.h * 0.7});
    click(client, client.layout().drawablePoint(spot));
    const Point shown = client.camera.toWorld(client.mapCenter());
    const Point wanted = nearestCopy(client, mini.toWorld(spot), shown);
    require(client.camera.scale == 18 && std::abs(shown.x - wanted.x) < 1e-6 && std::abs(shown.y - wanted.y) < 1e-6,
            "Weltuebersicht-Navigation fehlerhaft");

    const int round = client.world.battle->round();
    press(client, SDLK_RETURN);
    require(client.world.battle->activeSide() == 0 && client.world.battle->round() == round + 1 &&
                !client.selectedUnit && client.movementMessage == "KI-Zug beendet. Blau am Zug.",
            "Spieler- und KI-Zugwechsel fehlgeschlagen");
    unit = client.world.army.find(id);
    require(unit && !unit->moved && unit->remaining == client.world.army.type(*unit).movement,
            "Neuer Zug ohne Bewegung");
    pass("Einheitenauswahl, Reichweite, Bewegung, Weltuebersicht und KI-Zugwechsel");
}

void checkBattleClick(Client& client) {
    const std::size_t dataUnits = client.world.army.units().size();
    const Map& game = client.gameMap();
    const Arena arena = arenaNear(game, {16.0, 48.05});
    std::istringstream document(unitsDocument(game, arena));
    client.world.army = Army::load(game, document);
    client.world.battle = Battle(game, client.world.army, {Objective{"Testziel", arena.objective, 1}}, 5, 1);
    client.focusGeography(game.geography(arena.blue), 18);
    const auto onScreen = [&](Hex h) { return rounded(client.camera.toScreen(client.gameWorld(h))); };

    // The tank's attack destroys the infantry (strength 2 against at least 2 lost); its return
    // fire, shot at the same time with the strength before the attack, costs the tank 1.
    click(client, onScreen(arena.blue));
    click(client, onScreen(arena.red));
    const Unit* tank = client.world.army.find(1);
    require(client.selectedUnit == 1 && tank && tank->strength == 9 && tank->attacked &&
                client.world.army.find(2) == nullptr && client.world.battle->outcome() == Outcome::BlueVictory &&
                client.movementMessage.find(" / Gegenfeuer -1") != std::string::npos,
            "Kampfklick, Gegenfeuer oder Endzustand fehlerhaft");

    const std::size_t logLines = client.world.battle->log().size();
    press(client, SDLK_RETURN);
    click(client, onScreen(arena.objective));
    require(client.world.battle->outcome() == Outcome::BlueVictory && client.world.battle->log().size() == logLines &&
                client.world.army.find(1)->position == arena.blue,
            "Endzustand wurde ueberschrieben");

    press(client, SDLK_n);
    require(client.world.battle && !client.world.battle->finished() && client.world.battle->round() == 1 &&
                client.world.battle->activeSide() == 0 && client.world.army.units().size() == dataUnits,
            "Neustart fehlgeschlagen");
    pass("Angriffsklick, gleichzeitiges Gegenfeuer, Endzustand und Neustart");
}

}  // namespace zalvek::checks
