/*
 * Plays Red's automatic turn on small hand-made maps and checks what it did to the units, the
 * battle state and the log. Most tests build an army and a battle, pass the turn through redTurn
 * and then look at the same army and battle, which the turn has changed in place. Blue's turn has
 * to be ended before playAi runs. The last two tests compare two runs from equal states, so that a
 * turn and a whole game are shown to be repeatable.
 */
#include "CombatFixtures.hpp"

#include <gtest/gtest.h>

namespace zalvek {
namespace {

using namespace testing;

// Hands the turn to Red, as the client does after the player ends Blue's turn.
void redTurn(const Map& map, Army& army, Battle& battle) {
    // A failed ASSERT leaves only this helper: playAi is then skipped, but the calling test goes
    // on with its own checks.
    ASSERT_TRUE(battle.endTurn(army, 0));
    battle.playAi(map, army);
}

// The log lines added after the first `lines` entries; `lines` must not exceed the size of the
// log.
std::vector<std::string> since(const Battle& battle, std::size_t lines) {
    return {battle.log().begin() + static_cast<std::ptrdiff_t>(lines), battle.log().end()};
}

TEST(Ai, ShootsWithoutMovingAndHandsTheTurnBack) {
    const Map map = operationMap({"........", "........", "........"});
    Army army = armyOn(map, {unitAt(1, 0, "inf", {2, 0}), unitAt(2, 1, "pz", {1, 2})});
    Battle battle(map, army, {objective("Ziel", {7, 1})}, 12, 1);
    // Brings the infantry from distance 2 to a field next to the tank, so Red has a target without
    // moving. It also marks the unit as moved, which the last check needs to show the refresh.
    ASSERT_TRUE(battle.move(map, army, 1, {1, 1}).success);
    redTurn(map, army, battle);
    EXPECT_EQ(army.find(2)->position, (Hex{1, 2}));
    EXPECT_TRUE(army.find(2)->attacked);
    EXPECT_LT(army.find(1)->strength, 10);
    EXPECT_EQ(battle.round(), 2);
    EXPECT_EQ(battle.activeSide(), 0);
    EXPECT_EQ(battle.log().back(), "RUNDE 2/12 - BLAU");
    EXPECT_FALSE(army.find(1)->moved) << "Blue's units are refreshed";
}

TEST(Ai, PrefersASureKillThenTheArmyOrder) {
    // The tank at (2, 0) has three Blue neighbours: full-strength infantry, a tank it can hurt less,
    // and infantry of strength 2 that even the lowest roll destroys.
    const Map map = operationMap({".....", "....."});
    json weak = unitAt(3, 0, "inf", {2, 1});
    weak["strength"] = 2;
    Army army = armyOn(map, {unitAt(1, 0, "inf", {1, 0}), unitAt(2, 0, "pz", {3, 0}), weak,
                             unitAt(9, 1, "pz", {2, 0})});
    Battle battle(map, army, {objective("Ziel", {4, 1})}, 12, 1);
    redTurn(map, army, battle);
    // The weak unit stands last in Blue's list, so its loss shows that a sure kill outranks the
    // army order.
    EXPECT_EQ(army.find(3), nullptr);
    EXPECT_EQ(army.find(1)->strength, 10);

    // Two equal targets: the earlier one in the army's order is attacked.
    Army twins = armyOn(map, {unitAt(1, 0, "inf", {3, 0}), unitAt(2, 0, "inf", {1, 0}), unitAt(9, 1, "pz", {2, 0})});
    // Unit 1 stands at the higher q, so a choice by field position from low to high would hit unit
    // 2 instead and fail here.
    Battle second(map, twins, {objective("Ziel", {4, 1})}, 12, 1);
    redTurn(map, twins, second);
    EXPECT_LT(twins.find(1)->strength, 10);
    EXPECT_EQ(twins.find(2)->strength, 10);
}

TEST(Ai, WalksTowardsABlueObjectiveAndShootsFromThere) {
    const Map map = operationMap({"............"});
    Army army = armyOn(map, {unitAt(1, 0, "inf", {7, 0}), unitAt(9, 1, "pz", {0, 0})});
    Battle battle(map, army, {Objective{"Muehle", {9, 0}, 0}, objective("Kirche", {11, 0})}, 12, 1);
    redTurn(map, army, battle);
    const Unit& red = *army.find(9);
    // Six plain fields use up the tank's 6 movement points and end right beside the infantry at
    // (7, 0).
    EXPECT_EQ(red.position, (Hex{6, 0}));
    EXPECT_TRUE(red.attacked);
    EXPECT_LT(army.find(1)->strength, 10);
}

TEST(Ai, GuardsObjectivesWhenHoldingThemAll) {
    struct Case {
        const char* name;
        Hex blue;
        Hex expected;  // where the Red tank from (10, 0) ends
    };
    // The distance counts from the tank at (10, 0). Blue at 19 is 9 away, so the tank goes back 6
    // fields to 4; Blue at 16 is 6 away, so it advances 5 fields and stops beside it at 15. The
    // infantry on the objective stays put in both cases.
    const Case cases[] = {
        {"no Blue unit near: back towards the objective", {19, 0}, {4, 0}},
        {"Blue within 8 fields: towards it", {16, 0}, {15, 0}},
    };
    for (const Case& c : cases) {
        const Map map = operationMap({"...................."});
        Army army =
            armyOn(map, {unitAt(1, 0, "inf", c.blue), unitAt(8, 1, "inf", {2, 0}), unitAt(9, 1, "pz", {10, 0})});
        Battle battle(map, army, {objective("Kirche", {2, 0})}, 12, 1);
        redTurn(map, army, battle);
        EXPECT_EQ(army.find(8)->position, (Hex{2, 0})) << c.name;
        EXPECT_FALSE(army.find(8)->moved) << c.name;
        EXPECT_EQ(army.find(9)->position, c.expected) << c.name;
    }
}

TEST(Ai, StopsOnceTheBattleIsDecided) {
    const Map map = operationMap({"........"});
    json last = unitAt(1, 0, "inf", {1, 0});
    last["strength"] = 1;
    Army army = armyOn(map, {last, unitAt(8, 1, "pz", {2, 0}), unitAt(9, 1, "pz", {6, 0})});
    Battle battle(map, army, {objective("Kirche", {7, 0})}, 12, 1);
    redTurn(map, army, battle);
    EXPECT_EQ(battle.outcome(), Outcome::RedVictory);
    EXPECT_EQ(battle.log().back(), "SIEG ROT");
    EXPECT_EQ(battle.activeSide(), 1) << "the decided turn is not ended";
    // Unit 8 destroys the last Blue unit, so unit 9, later in the list, must not act any more.
    EXPECT_FALSE(army.find(9)->moved);
    const std::vector<std::string> log = battle.log();
    // A further call after the decision must leave the log as it is.
    battle.playAi(map, army);
    EXPECT_EQ(battle.log(), log);
}

TEST(Ai, SkipsAUnitLostToReturnFire) {
    const Map map = operationMap({"........"});
    json fragile = unitAt(8, 1, "pz", {2, 0});
    fragile["strength"] = 1;
    Army army = armyOn(map, {unitAt(1, 0, "inf", {1, 0}), fragile, unitAt(9, 1, "pz", {6, 0})});
    Battle battle(map, army, {objective("Kirche", {7, 0})}, 12, 1);
    const std::size_t lines = battle.log().size();
    redTurn(map, army, battle);
    EXPECT_EQ(army.find(8), nullptr);
    // One line is logged before Red's first shot, hence lines + 1.
    EXPECT_EQ(since(battle, lines + 1).front(), "Einheit 8 -> Einheit 1: -1 / Gegenfeuer -1");
    // Unit 8 is removed in the middle of Red's turn, yet the turn still has to run to its end and
    // pass back to Blue.
    EXPECT_EQ(battle.activeSide(), 0);
    EXPECT_EQ(battle.round(), 2);
}

TEST(Ai, TheLastRoundEndsInRedVictory) {
    const Map map = operationMap({"........"});
    Army army = armyOn(map, {unitAt(1, 0, "inf", {0, 0}), unitAt(9, 1, "pz", {7, 0})});
    Battle battle(map, army, {objective("Kirche", {7, 0})}, 1, 1);
    redTurn(map, army, battle);
    EXPECT_EQ(battle.outcome(), Outcome::RedVictory);
    EXPECT_EQ(battle.log().back(), "Zeitlimit: Rot haelt mindestens ein Ziel.");
}

TEST(Ai, SameStateGivesTheSameTurn) {
    Skirmish first;
    ASSERT_TRUE(first.battle.endTurn(first.army, 0));
    // Copied only after Blue's turn has ended, so both runs start from the same battle state.
    Skirmish second = first;
    first.battle.playAi(first.map, first.army);
    second.battle.playAi(second.map, second.army);
    EXPECT_EQ(first.battle.log(), second.battle.log());
    ASSERT_EQ(first.army.units().size(), second.army.units().size());
    for (std::size_t i = 0; i < first.army.units().size(); ++i) {
        const Unit& a = first.army.units()[i];
        const Unit& b = second.army.units()[i];
        EXPECT_EQ(a.id, b.id);
        EXPECT_EQ(a.position, b.position);
        EXPECT_EQ(a.strength, b.strength);
        EXPECT_EQ(a.ammo, b.ammo);
    }
}

TEST(Ai, WholeGamesReachAnOutcomeDeterministically) {
    for (const bool blueFights : {false, true}) {
        Skirmish game;
        Skirmish replay;
        playToTheEnd(game.map, game.army, game.battle, blueFights);
        playToTheEnd(replay.map, replay.army, replay.battle, blueFights);
        EXPECT_TRUE(game.battle.finished()) << "Blue fights " << blueFights;
        EXPECT_LE(game.battle.round(), game.battle.roundLimit());
        EXPECT_EQ(replay.battle.log(), game.battle.log());
        // Only a passive Blue has a fixed result; when Blue fights, the test asks just for an end
        // within the round limit and an identical replay.
        if (!blueFights) {
            EXPECT_EQ(game.battle.outcome(), Outcome::RedVictory);
        }
    }
}

}  // namespace
}  // namespace zalvek
