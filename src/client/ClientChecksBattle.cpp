// Check of the battle through the mouse: an attack click with simultaneous return fire on a
// small battle of its own, the decided battle that no later order changes, and the restart.

#include "CheckSupport.hpp"
#include "Client.hpp"

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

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
        return nlohmann::json{{"id", id}, {"name", name}, {"class", kind}, {"movement", 4}, {"road_cost", 1},
                              {"costs", costs}};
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

}  // namespace

void checkBattleClick(Client& client) {
    const std::size_t dataUnits = client.army.units().size();
    const Map& game = client.gameMap();
    const Arena arena = arenaNear(game, {16.0, 48.05});
    std::istringstream document(unitsDocument(game, arena));
    client.army = Army::load(game, document);
    client.battle = Battle(game, client.army, {Objective{"Testziel", arena.objective, 1}}, 5, 1);
    client.focusGeography(game.geography(arena.blue), 18);
    const auto onScreen = [&](Hex h) { return rounded(client.camera.toScreen(client.gameWorld(h))); };

    // The tank's attack destroys the infantry (strength 2 against at least 2 lost); its return
    // fire, shot at the same time with the strength before the attack, costs the tank 1.
    click(client, onScreen(arena.blue));
    click(client, onScreen(arena.red));
    const Unit* tank = client.army.find(1);
    require(client.selectedUnit == 1 && tank && tank->strength == 9 && tank->attacked &&
                client.army.find(2) == nullptr && client.battle->outcome() == Outcome::BlueVictory &&
                client.movementMessage.find(" / Gegenfeuer -1") != std::string::npos,
            "Kampfklick, Gegenfeuer oder Endzustand fehlerhaft");

    const std::size_t logLines = client.battle->log().size();
    press(client, SDLK_RETURN);
    click(client, onScreen(arena.objective));
    require(client.battle->outcome() == Outcome::BlueVictory && client.battle->log().size() == logLines &&
                client.army.find(1)->position == arena.blue,
            "Endzustand wurde ueberschrieben");

    press(client, SDLK_n);
    require(client.battle && !client.battle->finished() && client.battle->round() == 1 &&
                client.battle->activeSide() == 0 && client.army.units().size() == dataUnits,
            "Neustart fehlgeschlagen");
    pass("Angriffsklick, gleichzeitiges Gegenfeuer, Endzustand und Neustart");
}

}  // namespace zalvek::checks
