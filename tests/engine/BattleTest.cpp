/*
 * Checks the rules of a running battle: damage and its preview, refused orders, return fire,
 * turns, captures, victory and the bounded log. The tests build a small map and army, hand them to
 * a Battle and pass the same map and army again with each order, since the units' strength,
 * ammunition and flags live in the army while turn, objectives, log and dice belong to the battle.
 * Dice come from the seed, so exact losses can be expected. Changing a unit value, the seed or the
 * number of rolls drawn shifts these numbers.
 */
#include "CombatFixtures.hpp"

#include <gtest/gtest.h>

namespace zalvek {
namespace {

using namespace testing;

Battle battleOn(const Map& map, const Army& army, std::vector<Objective> goals, int rounds = 12,
                std::uint32_t seed = 1) {
    return Battle(map, army, std::move(goals), rounds, seed);
}

// Reads the range of losses from preview without rolling. An attack value of 7 at strength 10
// against defence 6 costs 2 to 4 on plain, while the same shot at a target on f, h, c or # is
// expected to cost 2 to 3. The last rows cover the limits: a hit costs at least 1, at most 10 and
// never more than the target has left, so strength 3 gives exactly 3.
TEST(Battle, PreviewDamageByClassCoverAndLimits) {
    struct Case {
        const char* name;
        const char* targetClass;
        char terrain;
        int attack;  // used as the soft or the hard value, the other one is 1
        int shooterStrength;
        int defense;
        int targetStrength;
        int min;
        int max;
    };
    const Case cases[] = {
        {"soft on plain", "infantry", '.', 7, 10, 6, 10, 2, 4},
        {"recon is soft", "recon", '.', 7, 10, 6, 10, 2, 4},
        {"hard on plain", "tank", '.', 7, 10, 6, 10, 2, 4},
        {"forest cover", "infantry", 'f', 7, 10, 6, 10, 2, 3},
        {"hills cover", "infantry", 'h', 7, 10, 6, 10, 2, 3},
        {"city cover", "infantry", 'c', 7, 10, 6, 10, 2, 3},
        {"road gives no cover", "infantry", '#', 7, 10, 6, 10, 2, 3},
        {"weak fire still hits", "infantry", '.', 7, 1, 6, 10, 1, 1},
        {"at most ten", "infantry", '.', 50, 10, 1, 10, 10, 10},
        {"at most the strength", "infantry", '.', 50, 10, 1, 3, 3, 3},
    };
    for (const Case& c : cases) {
        // Only the tank class is shot at with the hard value here. The value that does not apply
        // is set to 1, so picking the wrong one would give a visibly smaller loss.
        const bool hard = std::string(c.targetClass) == "tank";
        const Map map = operationMap({std::string(".") + c.terrain});
        json shooter = unitAt(1, 0, "a", {0, 0});
        shooter["strength"] = c.shooterStrength;
        json target = unitAt(2, 1, "d", {1, 0});
        target["strength"] = c.targetStrength;
        const Army army = armyOn(map, {shooter, target},
                                 {combatType("a", "tank", hard ? 1 : c.attack, hard ? c.attack : 1, 6),
                                  combatType("d", c.targetClass, 1, 1, c.defense)});
        const Battle battle = battleOn(map, army, {objective("Ziel", {1, 0})});
        const AttackPreview preview = battle.preview(map, army, 1, 2);
        ASSERT_TRUE(preview.legal) << c.name << ": " << preview.message;
        EXPECT_EQ(preview.message, "Angriff moeglich");
        EXPECT_EQ(preview.defenderMin, c.min) << c.name;
        EXPECT_EQ(preview.defenderMax, c.max) << c.name;
    }
}

// Blue infantry in row 0 above Red infantry in row 1, all with range 1 and full ammunition.
struct Duel {
    Map map = operationMap({"......", "......"});
    Army army = armyOn(map, {unitAt(1, 0, "inf", {0, 0}), unitAt(2, 1, "inf", {0, 1}), unitAt(3, 1, "inf", {3, 1}),
                             unitAt(4, 0, "inf", {5, 0})});
    Battle battle = battleOn(map, army, {objective("Ziel", {5, 1})});
};

// Each order is tried through preview and attack, which have to give the same message. A refused
// attack must leave no trace: ammunition stays at 8 and the log keeps only its opening line.
TEST(Battle, RefusedAttacksReportTheFirstFailedCheck) {
    struct Case {
        int attacker;
        int defender;
        const char* message;
    };
    // Units 9 do not exist. Unit 2 belongs to Red while Blue is to move, unit 4 is on Blue's own
    // side, and unit 3 stands at (3, 1), too far from (0, 0) for a range of 1.
    const Case cases[] = {
        {9, 2, "Einheit nicht gefunden"},
        {1, 9, "Einheit nicht gefunden"},
        {2, 1, "Andere Seite am Zug"},
        {1, 4, "Kein feindliches Ziel"},
        {1, 3, "Ziel ausser Reichweite"},
    };
    for (const Case& c : cases) {
        Duel duel;
        const AttackPreview preview = duel.battle.preview(duel.map, duel.army, c.attacker, c.defender);
        EXPECT_FALSE(preview.legal);
        EXPECT_EQ(preview.message, c.message);
        EXPECT_EQ(preview.defenderMin + preview.defenderMax + preview.attackerMin + preview.attackerMax, 0);
        const CombatResult result = duel.battle.attack(duel.map, duel.army, c.attacker, c.defender);
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(duel.army.find(1)->ammo, 8);
        EXPECT_EQ(duel.battle.log().size(), 1u);
    }
    Duel duel;
    ASSERT_TRUE(duel.battle.attack(duel.map, duel.army, 1, 2).success);
    // The second attack is refused although the target is still alive and in reach, because the
    // first one set the attacked flag.
    EXPECT_EQ(duel.battle.preview(duel.map, duel.army, 1, 2).message, "Bereits angegriffen");
}

TEST(Battle, AttackWithoutAmmunitionIsRefused) {
    const Map map = operationMap({".."});
    json empty = unitAt(1, 0, "pz", {0, 0});
    empty["ammo"] = 0;
    Army army = armyOn(map, {empty, unitAt(2, 1, "inf", {1, 0})});
    Battle battle = battleOn(map, army, {objective("Ziel", {1, 0})});
    EXPECT_EQ(battle.attack(map, army, 1, 2).message, "Keine Munition");
}

TEST(Battle, ExchangeIsSimultaneousAndSpendsAmmunition) {
    Duel duel;
    // Seed 1: roll 4 for the attack and 4 for the return fire; 7 against defence 6 gives 4 each.
    const AttackPreview preview = duel.battle.preview(duel.map, duel.army, 1, 2);
    EXPECT_EQ(preview.defenderMin, 2);
    EXPECT_EQ(preview.defenderMax, 4);
    EXPECT_EQ(preview.attackerMin, 2);
    EXPECT_EQ(preview.attackerMax, 4);
    // The return fire takes 4 as well because it is worked out with the defender's strength of 10
    // from before the hit, not with the 6 it has left.
    const CombatResult result = duel.battle.attack(duel.map, duel.army, 1, 2);
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.message, "Einheit 1 -> Einheit 2: -4 / Gegenfeuer -4");
    EXPECT_EQ(duel.battle.log().back(), result.message);
    EXPECT_EQ(result.defenderLoss, 4);
    EXPECT_EQ(result.attackerLoss, 4);
    EXPECT_FALSE(result.attackerDestroyed || result.defenderDestroyed);
    const Unit& attacker = *duel.army.find(1);
    const Unit& defender = *duel.army.find(2);
    EXPECT_EQ(attacker.strength, 6);
    EXPECT_EQ(attacker.ammo, 7);
    EXPECT_TRUE(attacker.attacked);
    EXPECT_EQ(defender.strength, 6);
    EXPECT_EQ(defender.ammo, 7);
    // Firing back costs the defender a round of ammunition but does not use up its own attack for
    // its next turn.
    EXPECT_FALSE(defender.attacked);
    EXPECT_EQ(duel.battle.move(duel.map, duel.army, 1, {1, 0}).message, "Nach Angriff keine Bewegung");
}

// Move and attack have a fixed order within a turn: a unit may move and then attack, but after the
// attack it stays where it is.
TEST(Battle, MovingFirstStillAllowsAnAttack) {
    Duel duel;
    ASSERT_TRUE(duel.battle.move(duel.map, duel.army, 1, {3, 0}).success);
    EXPECT_TRUE(duel.battle.attack(duel.map, duel.army, 1, 3).success);
    EXPECT_EQ(duel.battle.move(duel.map, duel.army, 1, {1, 0}).message, "Nach Angriff keine Bewegung");
}

TEST(Battle, RollsFollowTheSeededSequence) {
    // Attack 16 at strength 10 against defence 6 loses 6, 7, 8, 8, 9 for the rolls 0 to 4, so the
    // losses of six attacks without return fire spell out the rolls 4, 4, 1, 0, 3, 4.
    const Map map = operationMap({"......", "......"});
    std::vector<json> units;
    // Each attacker faces its own target in the row below, with ids 1 to 6 against 11 to 16. The
    // largest loss is 9 of 10, so no target is destroyed and the battle stays open for all six
    // attacks.
    for (int i = 0; i < 6; ++i) {
        units.push_back(unitAt(i + 1, 0, "a", {i, 0}));
        json target = unitAt(i + 11, 1, "d", {i, 1});
        // Without ammunition the target cannot fire back, so an attack draws one roll. If a roll
        // were drawn for the missing return fire too, the second attack would already see roll 1
        // and lose 7 instead of 9.
        target["ammo"] = 0;
        units.push_back(target);
    }
    const json types = {combatType("a", "tank", 16, 16, 6), combatType("d", "infantry", 1, 1, 6)};
    // Seed 0 has to give the same sequence as seed 1.
    for (const std::uint32_t seed : {0u, 1u}) {
        Army army = armyOn(map, units, types);
        Battle battle = battleOn(map, army, {objective("Ziel", {5, 1})}, 12, seed);
        std::vector<int> losses;
        for (int i = 0; i < 6; ++i) {
            const CombatResult result = battle.attack(map, army, i + 1, i + 11);
            losses.push_back(result.defenderLoss);
            EXPECT_EQ(result.attackerLoss, 0);
        }
        EXPECT_EQ(losses, (std::vector<int>{9, 9, 7, 6, 8, 9})) << "seed " << seed;
    }
}

TEST(Battle, NoReturnFireBeyondRangeOrWithoutAmmunition) {
    const Map map = operationMap({"....", "...."});
    json dry = unitAt(3, 1, "pz", {3, 0});
    dry["ammo"] = 0;
    Army army = armyOn(map, {unitAt(1, 0, "spw", {0, 0}), unitAt(2, 1, "pz", {2, 0}), dry,
                             unitAt(4, 0, "pz", {3, 1})});
    Battle battle = battleOn(map, army, {objective("Ziel", {0, 1})});
    // Unit 1 fires over two fields at a target that cannot reach back that far, and unit 4 fires
    // at a neighbour without ammunition. Both defenders must survive, since their ammunition is
    // read again after the attack.
    for (const auto& [attacker, defender] : {std::pair{1, 2}, std::pair{4, 3}}) {
        const AttackPreview preview = battle.preview(map, army, attacker, defender);
        ASSERT_TRUE(preview.legal) << preview.message;
        EXPECT_EQ(preview.attackerMin, 0);
        EXPECT_EQ(preview.attackerMax, 0);
        const int ammo = army.find(defender)->ammo;
        const CombatResult result = battle.attack(map, army, attacker, defender);
        EXPECT_TRUE(result.message.ends_with(" / Gegenfeuer -0")) << result.message;
        EXPECT_EQ(army.find(defender)->ammo, ammo);
    }
}

// Both units have strength 1, so any hit kills, and the defender still fires because the exchange
// is simultaneous. If the dead were removed between the two shots, Blue would win here.
TEST(Battle, MutualKillOfTheLastUnitsIsADraw) {
    const Map map = operationMap({"...", "..."});
    json blue = unitAt(1, 0, "pz", {0, 0});
    blue["strength"] = 1;
    json red = unitAt(2, 1, "pz", {1, 0});
    red["strength"] = 1;
    Army army = armyOn(map, {blue, red});
    Battle battle = battleOn(map, army, {objective("Ziel", {2, 1})});
    const CombatResult result = battle.attack(map, army, 1, 2);
    EXPECT_TRUE(result.attackerDestroyed);
    EXPECT_TRUE(result.defenderDestroyed);
    EXPECT_TRUE(army.units().empty());
    EXPECT_EQ(battle.outcome(), Outcome::Draw);
    EXPECT_EQ(battle.log().back(), "UNENTSCHIEDEN");
    // A decided battle takes no further turn, so its outcome cannot be replaced later.
    EXPECT_FALSE(battle.endTurn(army, 0));
    EXPECT_EQ(battle.outcome(), Outcome::Draw);
    EXPECT_EQ(battle.status(), "UNENTSCHIEDEN");
}

TEST(Battle, DestroyedUnitsLeaveAndTheOthersKeepTheirOrder) {
    const Map map = operationMap({"....", "...."});
    json weak = unitAt(2, 1, "inf", {1, 0});
    // With strength 2 the loss is cut to 2 whatever is rolled, as this attack costs at least that
    // much.
    weak["strength"] = 2;
    Army army = armyOn(map, {unitAt(1, 0, "pz", {0, 0}), weak, unitAt(3, 1, "inf", {3, 1}),
                             unitAt(4, 0, "pz", {0, 1})});
    Battle battle = battleOn(map, army, {objective("Ziel", {2, 1})});
    const CombatResult result = battle.attack(map, army, 1, 2);
    EXPECT_TRUE(result.defenderDestroyed);
    EXPECT_EQ(result.defenderLoss, 2);
    std::vector<int> ids;
    for (const Unit& unit : army.units()) {
        ids.push_back(unit.id);
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 3, 4}));
    // Red still has unit 3 and the objective, so nothing is decided yet.
    EXPECT_EQ(battle.outcome(), Outcome::Ongoing);
}

TEST(Battle, TurnsRoundsAndTheTimeLimit) {
    const Map map = operationMap({"....", "...."});
    Army army = armyOn(map, {unitAt(1, 0, "pz", {0, 0}), unitAt(2, 1, "pz", {3, 1})});
    Battle battle = battleOn(map, army, {objective("Ziel", {2, 1})}, 2);
    EXPECT_EQ(battle.status(), "RUNDE 1/2 - BLAU");
    // Red may not end Blue's turn; the refusal adds no line to the log.
    EXPECT_FALSE(battle.endTurn(army, 1));
    EXPECT_EQ(battle.log().size(), 1u);

    ASSERT_TRUE(battle.move(map, army, 1, {1, 0}).success);
    EXPECT_TRUE(battle.endTurn(army, 0));
    // The round number only rises when Red's turn ends, so both sides play in round 1.
    EXPECT_EQ(battle.round(), 1);
    EXPECT_EQ(battle.activeSide(), 1);
    EXPECT_EQ(battle.log().back(), "RUNDE 1/2 - ROT");
    EXPECT_TRUE(army.find(1)->moved) << "Blue is refreshed when its own turn starts";
    EXPECT_EQ(battle.move(map, army, 1, {2, 0}).message, "Andere Seite am Zug");

    ASSERT_TRUE(battle.move(map, army, 2, {2, 1}).success);
    EXPECT_TRUE(battle.endTurn(army, 1));
    EXPECT_EQ(battle.round(), 2);
    EXPECT_EQ(battle.activeSide(), 0);
    EXPECT_FALSE(army.find(1)->moved);
    EXPECT_EQ(army.find(1)->remaining, 6);
    // Only the side whose turn begins is refreshed: unit 1 has its 6 movement points back, while
    // unit 2 keeps its flag until Red is to move.
    EXPECT_TRUE(army.find(2)->moved);

    EXPECT_TRUE(battle.endTurn(army, 0));
    const std::size_t lines = battle.log().size();
    // Ending Red's turn in the last round is accepted, but it decides the battle instead of
    // starting round 3. The round stays at 2, and the log gains one line, with no separate line
    // for the reason.
    EXPECT_TRUE(battle.endTurn(army, 1));
    EXPECT_EQ(battle.outcome(), Outcome::RedVictory);
    EXPECT_EQ(battle.round(), 2);
    EXPECT_EQ(battle.log().size(), lines + 1);
    EXPECT_EQ(battle.log().back(), "Zeitlimit: Rot haelt mindestens ein Ziel.");
    EXPECT_EQ(battle.status(), "SIEG ROT");
    EXPECT_FALSE(battle.endTurn(army, 1));
    // The end of the battle is reported ahead of other obstacles such as the distance between the
    // units.
    EXPECT_EQ(battle.move(map, army, 1, {2, 0}).message, "Partie beendet");
    EXPECT_EQ(battle.preview(map, army, 1, 2).message, "Partie beendet");
}

TEST(Battle, CapturingTheLastObjectiveWinsAtOnce) {
    const Map map = operationMap({"......", "......"});
    Army army = armyOn(map, {unitAt(1, 0, "pz", {0, 1}), unitAt(2, 0, "pz", {0, 0}), unitAt(3, 1, "inf", {5, 1})});
    Battle battle = battleOn(map, army, {objective("Nordhof", {2, 0}), objective("Suedhof", {4, 0})});
    const MoveResult passing = battle.move(map, army, 2, {3, 0});
    ASSERT_TRUE(passing.success);
    // The path begins with the starting field, so index 2 is the second step, right on Nordhof.
    ASSERT_EQ(passing.path[2], (Hex{2, 0}));
    EXPECT_EQ(battle.objectives()[0].owner, 1) << "only the field where a move ends captures";

    ASSERT_TRUE(battle.move(map, army, 1, {2, 0}).success);
    EXPECT_EQ(battle.objectives()[0].owner, 0);
    EXPECT_EQ(battle.log().back(), "Nordhof: Blau erobert");
    EXPECT_FALSE(battle.finished());

    // A full round passes to refresh unit 2, which has already moved. It then needs just one step
    // from (3, 0) to Suedhof.
    battle.endTurn(army, 0);
    battle.endTurn(army, 1);
    ASSERT_TRUE(battle.move(map, army, 2, {4, 0}).success);
    const std::vector<std::string>& log = battle.log();
    ASSERT_GE(log.size(), 3u);
    // A win writes the capture, then the reason, then the outcome, in this order.
    EXPECT_EQ(log[log.size() - 3], "Suedhof: Blau erobert");
    EXPECT_EQ(log[log.size() - 2], "Grund: ALLE ZIELE GEHALTEN");
    EXPECT_EQ(log.back(), "SIEG BLAU");
    EXPECT_EQ(battle.outcome(), Outcome::BlueVictory);
    EXPECT_FALSE(battle.endTurn(army, 0));
}

TEST(Battle, RedRetakesBlueObjectivesButNeverWinsByThem) {
    const Map map = operationMap({"......", "......"});
    Army army = armyOn(map, {unitAt(1, 0, "pz", {0, 0}), unitAt(3, 1, "inf", {5, 1})});
    // Kirche must belong to Red at the start, or Blue would hold every objective and win on
    // construction. Once Muehle falls, Red holds both and the battle still goes on.
    Battle battle = battleOn(map, army, {Objective{"Muehle", {4, 1}, 0}, objective("Kirche", {0, 1})});
    battle.endTurn(army, 0);
    ASSERT_TRUE(battle.move(map, army, 3, {4, 1}).success);
    EXPECT_EQ(battle.log().back(), "Muehle: Rot erobert");
    EXPECT_EQ(battle.objectives()[0].owner, 1);
    EXPECT_FALSE(battle.finished());
}

TEST(Battle, LogKeepsTheNewestLinesWithinItsBound) {
    const Map map = operationMap({"....", "...."});
    Army army = armyOn(map, {unitAt(1, 0, "pz", {0, 0}), unitAt(2, 1, "pz", {3, 1})});
    Battle battle = battleOn(map, army, {objective("Ziel", {2, 1})}, 1000);
    // A move and its taking back log a line each and can repeat without end.
    while (battle.log().size() < Battle::maxLogLines) {
        ASSERT_TRUE(battle.move(map, army, 1, {1, 0}).success);
        // Stops the loop exactly at the bound. The log starts with one line, so a move brings it
        // to an even count and taking it back to an odd one. The order after the loop takes back a
        // move and therefore needs the bound to be reached by a move.
        if (battle.log().size() < Battle::maxLogLines) {
            ASSERT_TRUE(battle.takeBackMove(army).success);
        }
    }
    ASSERT_EQ(battle.log().size(), Battle::maxLogLines);
    EXPECT_EQ(battle.log().front(), "Operation begonnen. Blau am Zug.");
    ASSERT_TRUE(battle.takeBackMove(army).success);
    ASSERT_EQ(battle.log().size(), Battle::maxLogLines);
    // One line beyond the bound pushes out the opening line, which makes the first move the oldest
    // entry.
    EXPECT_EQ(battle.log().front(), "Einheit 1 zieht 0/0 -> 1/0");
    EXPECT_EQ(battle.log().back(), "Einheit 1: Zug zurueckgenommen");
    // The event count keeps rising when old entries are dropped, so a number taken earlier still
    // marks the right place for eventsSince().
    EXPECT_EQ(battle.eventCount(), Battle::maxLogLines + 1) << "every line is an event";
    const std::vector<BattleEvent> kept = battle.eventsSince(0);
    EXPECT_LE(kept.size(), Battle::maxEvents);
    ASSERT_EQ(battle.eventsSince(battle.eventCount() - 1).size(), 1u);
    EXPECT_EQ(battle.eventsSince(battle.eventCount() - 1).front().line, battle.log().back());
}

}  // namespace
}  // namespace zalvek
