/*
 * Plays short skirmishes to pin down when a move can be taken back and what that restores. Each
 * test builds a fresh Skirmish, moves units through the battle and then calls takeBackMove, which
 * undoes the newest move still held. Position, movement points, moved flag and objective owner
 * must return together, and events that make moves final must leave the board as it is.
 */
#include "CombatFixtures.hpp"

#include <gtest/gtest.h>

namespace zalvek {
namespace {

using namespace testing;

struct Skirmish {
    // The order of the members matters: army is built from map, and battle from both, so map must
    // be initialised first.
    Map map = operationMap({"........", "........"});
    Army army = armyOn(map, {unitAt(1, 0, "pz", {0, 0}, "Panzer Eins"), unitAt(2, 0, "pz", {0, 1}),
                             unitAt(3, 1, "inf", {4, 1})});
    Battle battle{map, army, {objective("Nordhof", {3, 0}), objective("Suedhof", {6, 0})}, 12, 1};
};

TEST(TakeBack, MovesAreTakenBackNewestFirstWithPointsAndObjectives) {
    Skirmish s;
    ASSERT_TRUE(s.battle.move(s.map, s.army, 1, {3, 0}).success);  // takes Nordhof
    ASSERT_TRUE(s.battle.move(s.map, s.army, 2, {1, 1}).success);
    ASSERT_EQ(s.battle.objectives()[0].owner, 0);

    const MoveResult newest = s.battle.takeBackMove(s.army);
    EXPECT_TRUE(newest.success);
    EXPECT_EQ(newest.message, "Einheit 2: Zug zurueckgenommen");
    EXPECT_EQ(s.army.find(2)->position, (Hex{0, 1}));
    EXPECT_EQ(s.army.find(2)->remaining, 6);
    EXPECT_FALSE(s.army.find(2)->moved);
    EXPECT_EQ(s.battle.log().back(), newest.message);
    EXPECT_EQ(s.army.find(1)->position, (Hex{3, 0})) << "the older move still stands";
    EXPECT_EQ(s.battle.objectives()[0].owner, 0);

    ASSERT_TRUE(s.battle.takeBackMove(s.army).success);
    EXPECT_EQ(s.army.find(1)->position, (Hex{0, 0}));
    EXPECT_EQ(s.army.find(1)->remaining, 6);
    EXPECT_FALSE(s.army.find(1)->moved);
    // Owner 1 held Nordhof before unit 1 entered it, so undoing that move has to undo the capture
    // too.
    EXPECT_EQ(s.battle.objectives()[0].owner, 1) << "the objective returns to Red";

    const MoveResult none = s.battle.takeBackMove(s.army);
    EXPECT_FALSE(none.success);
    EXPECT_EQ(none.message, "Kein Zug zum Zuruecknehmen");
}

TEST(TakeBack, DiceTurnEndsBridgesAndTheEndOfTheGameMakeMovesFinal) {
    struct Case {
        const char* name;
        // A plain function pointer suffices because the lambdas capture nothing; they return void,
        // which the ASSERT macros inside them require.
        void (*after)(Skirmish&);
        const char* message;
    };
    const Case cases[] = {
        {"attack",
         [](Skirmish& s) {
             // {3,1} is next to unit 3 at {4,1}, so the attack is in range and goes through.
             ASSERT_TRUE(s.battle.move(s.map, s.army, 2, {3, 1}).success);
             ASSERT_TRUE(s.battle.attack(s.map, s.army, 2, 3).success);
         },
         "Kein Zug zum Zuruecknehmen"},
        {"turn end",
         [](Skirmish& s) {
             // Both sides end their turn, so side 0 is to move again and the refusal cannot come
             // from it being the other side's turn.
             ASSERT_TRUE(s.battle.endTurn(s.army, 0));
             ASSERT_TRUE(s.battle.endTurn(s.army, 1));
         },
         "Kein Zug zum Zuruecknehmen"},
        {"bridge", [](Skirmish& s) { s.battle.forgetMoves(); }, "Kein Zug zum Zuruecknehmen"},
        {"game over",
         [](Skirmish& s) {
             // Nordhof was taken by the move before; {6,0} is six fields from {0,1}, all six
             // points of unit 2.
             ASSERT_TRUE(s.battle.move(s.map, s.army, 2, {6, 0}).success);  // the last objective
             ASSERT_TRUE(s.battle.finished());
         },
         "Partie beendet"},
    };
    for (const Case& c : cases) {
        Skirmish s;
        ASSERT_TRUE(s.battle.move(s.map, s.army, 1, {3, 0}).success) << c.name;
        c.after(s);
        // Read after the event, so the comparison below shows that the refused call moved nothing.
        const Hex before = s.army.find(1)->position;
        const MoveResult result = s.battle.takeBackMove(s.army);
        EXPECT_FALSE(result.success) << c.name;
        EXPECT_EQ(result.message, c.message) << c.name;
        EXPECT_EQ(s.army.find(1)->position, before) << c.name;
    }
}

TEST(TakeBack, RefusedAttackRollsNoDiceAndKeepsTheMove) {
    Skirmish s;
    ASSERT_TRUE(s.battle.move(s.map, s.army, 1, {1, 0}).success);
    // From {1,0} to {4,1} is four fields.
    EXPECT_FALSE(s.battle.attack(s.map, s.army, 1, 3).success) << "out of range";
    EXPECT_TRUE(s.battle.takeBackMove(s.army).success);
}

}  // namespace
}  // namespace zalvek
