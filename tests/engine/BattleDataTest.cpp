// The default scenario in the data directory, loaded through the real loaders.

#include "CombatFixtures.hpp"

#include <gtest/gtest.h>

#include <set>

namespace zalvek {
namespace {

using namespace testing;

const std::filesystem::path dataDir = ZALVEK_DATA_DIR;

// A world of the real map's size without any water, rivers or impassable ground.
Map plainWorld() {
    json rows = json::array();
    for (int r = 0; r < 3906; ++r) {
        rows.push_back("p8192");
    }
    return mapFrom(worldDocument(8192, 3906, rows.dump()));
}

struct Scenario {
    Army army;
    Battle battle;
};

Scenario load(const Map& map) {
    Army army = Army::load(map, dataDir / "units.json");
    Battle battle = Battle::load(map, army, dataDir / "battles.json");
    return {std::move(army), std::move(battle)};
}

// Both sides field every class, the objectives are a handful of named places held by Red, and
// a game with a passive Blue ends in time, the same way every time.
void expectPlayable(const Map& map) {
    Scenario game = load(map);
    for (const int side : {0, 1}) {
        std::set<UnitClass> classes;
        for (const Unit& unit : game.army.units()) {
            if (unit.side == side) {
                classes.insert(game.army.type(unit).kind);
            }
        }
        EXPECT_EQ(classes.size(), 3u) << "side " << side;
    }
    EXPECT_GE(game.battle.objectives().size(), 2u);
    EXPECT_LE(game.battle.objectives().size(), 4u);
    EXPECT_EQ(game.battle.outcome(), Outcome::Ongoing);
    for (const Unit& unit : game.army.units()) {
        if (unit.side == 0) {
            EXPECT_GT(game.army.reachable(map, unit.id).size(), 1u) << unit.name << " cannot move";
        }
    }
    Scenario replay = game;
    playToTheEnd(map, game.army, game.battle, false);
    playToTheEnd(map, replay.army, replay.battle, false);
    EXPECT_TRUE(game.battle.finished());
    EXPECT_LE(game.battle.round(), game.battle.roundLimit());
    EXPECT_EQ(game.battle.log(), replay.battle.log());
}

TEST(BattleData, WorldScenarioIsConsistent) {
    const Map map = plainWorld();
    expectPlayable(map);
    const Scenario game = load(map);
    std::set<std::string> names;
    for (const Objective& objective : game.battle.objectives()) {
        names.insert(objective.name);
    }
    EXPECT_TRUE(names.contains("Wien"));
}

TEST(BattleData, OperationScenarioFitsASmallMap) {
    const Map map = operationMap(std::vector<std::string>(16, std::string(30, '.')));
    expectPlayable(map);
}

TEST(BattleData, WorldScenarioStandsOnRealLand) {
    const Map map = Map::load(dataDir / "world.json");
    if (map.width() < 8192) {
        GTEST_SKIP() << "data/world.json is still the small placeholder";
    }
    // The loaders refuse units on impassable fields and objectives on water.
    expectPlayable(map);
    const Scenario game = load(map);
    for (const Objective& objective : game.battle.objectives()) {
        EXPECT_NE(map.at(objective.position).terrain, Terrain::Water) << objective.name;
    }
}

}  // namespace
}  // namespace zalvek
