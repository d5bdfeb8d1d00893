/*
 * Checks how far a unit can travel on a hex map, what a move costs and which moves are refused.
 * Small maps are drawn as text rows, armyOn places units on them, and reachable yields a range in
 * which a field holds its cost and its predecessor. movementPath follows those predecessors back
 * to the start, and move takes the path's cost from the unit's remaining points. A moved unit
 * stays put until refreshMovement restores its points.
 */
#include "CombatFixtures.hpp"

#include <gtest/gtest.h>

#include <numeric>

namespace zalvek {
namespace {

using namespace testing;

TEST(ArmyMovement, TerrainCostFollowsRoadsAndBridges) {
    UnitType type;
    type.roadCost = 3;
    type.costs.fill(2);
    type.costs[static_cast<int>(Terrain::Plain)] = 1;
    // -1 marks ground that cannot be entered. In the table a road alone opens neither mountain nor
    // water, while water with both road and bridge can be entered for roadCost.
    type.costs[static_cast<int>(Terrain::Mountain)] = -1;
    type.costs[static_cast<int>(Terrain::Water)] = -1;
    struct Case {
        Tile tile;
        int cost;
    };
    const Case cases[] = {
        {{Terrain::Plain, false, false}, 1},
        {{Terrain::Forest, false, false}, 2},
        {{Terrain::Plain, true, false}, 3},  // a road costs roadCost even where the terrain is cheaper
        {{Terrain::Mountain, false, false}, -1},
        {{Terrain::Mountain, true, false}, -1},
        {{Terrain::Water, false, false}, -1},
        {{Terrain::Water, true, false}, -1},
        {{Terrain::Water, true, true}, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Army::terrainCost(type, c.tile), c.cost)
            << terrainId(c.tile.terrain) << " road " << c.tile.road << " bridge " << c.tile.bridge;
    }
    // The road is now cheaper than the forest's 2 and its price still applies, so roadCost
    // replaces the terrain cost whether it is higher or lower.
    type.roadCost = 1;
    EXPECT_EQ(Army::terrainCost(type, {Terrain::Forest, true, false}), 1);
    // 11 lies outside the cost table and has to end in an exception, not in a read past the array.
    EXPECT_THROW(Army::terrainCost(type, {static_cast<Terrain>(11), false, false}), std::out_of_range);
}

// The farthest field a tank (6 points) reaches eastwards along a single row from q 0.
int farthest(const Map& map, const Army& army) {
    // The unit must have id 1 and start at q 0, so a result of 0 means that it cannot leave its
    // field.
    int result = 0;
    for (const auto& [field, node] : army.reachable(map, 1)) {
        result = std::max(result, field.q);
    }
    return result;
}

TEST(ArmyMovement, ReachAlongOneRow) {
    struct Case {
        const char* row;
        std::vector<RiverSpec> rivers;
        int farthest;
    };
    // With one row there is no way round an obstacle, so the first impassable field or river edge
    // ends the reach. For ..hh.... the costs are 1 + 2 + 2 + 1 = 6, which ends at q 4. In the last
    // case field 1 is plain, so the river is not crossed although field 2 is a city.
    const Case cases[] = {
        {"........", {}, 6},  // exactly the remaining points
        {"ffffffff", {}, 3},
        {"########", {}, 6},  // the road makes forest cost 1
        {"..hh....", {}, 4},
        {".w......", {}, 0},
        {".m......", {}, 0},
        {".b......", {}, 6},  // a bridge field over water
        {"........", {{{1, 0}, {2, 0}}}, 1},
        {"........", {{{1, 0}, {2, 0}, true}}, 6},
        {"cccc....", {{{1, 0}, {2, 0}}}, 6},  // a river between two city fields can be crossed
        {"c.c.....", {{{1, 0}, {2, 0}}}, 1},
    };
    for (const Case& c : cases) {
        const Map map = operationMap({c.row}, c.rivers);
        const Army army = armyOn(map, {unitAt(1, 0, "pz", {0, 0})});
        EXPECT_EQ(farthest(map, army), c.farthest) << c.row << " rivers " << c.rivers.size();
    }
}

TEST(ArmyMovement, FriendAndFoeBlockAlike) {
    const Map map = operationMap({"........", "........"});
    // Side 0 is a friend of the moving tank, side 1 a foe.
    for (const int side : {0, 1}) {
        const Army army = armyOn(map, {unitAt(1, 0, "pz", {0, 0}), unitAt(2, side, "inf", {2, 0})});
        const MovementRange range = army.reachable(map, 1);
        EXPECT_FALSE(range.contains({2, 0})) << "side " << side;
        ASSERT_TRUE(range.contains({3, 0}));
        // A straight run would cost 3, but it leads through the occupied field (2, 0).
        EXPECT_EQ(range.at({3, 0}).cost, 4) << "the detour through row 1";
        EXPECT_EQ(range.at({0, 0}).cost, 0);
        // The start is its own predecessor, so the chain of predecessors has a definite end.
        EXPECT_EQ(range.at({0, 0}).previous, (Hex{0, 0}));
    }
}

TEST(ArmyMovement, PathKeepsTheFirstRelaxedPredecessor) {
    const Map map = operationMap({"........", "........"});
    const Army army = armyOn(map, {unitAt(1, 0, "pz", {0, 0}), unitAt(2, 1, "inf", {2, 0})});
    const MovementRange range = army.reachable(map, 1);
    // (0, 1) leaves the queue before (1, 0) at cost 1, so it becomes the predecessor of (1, 1).
    const std::vector<Hex> expected = {{0, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 0}};
    EXPECT_EQ(movementPath(range, {0, 0}, {3, 0}), expected);
    // A target that is not in the range gives an empty path instead of an error.
    EXPECT_TRUE(movementPath(range, {0, 0}, {7, 1}).empty());
}

TEST(ArmyMovement, BrokenChainsGiveNoPath) {
    MovementRange loop;
    loop[{0, 0}] = {0, {0, 0}};
    // These two fields name each other as predecessor, so the walk back never meets the start and
    // has to stop by itself.
    loop[{1, 0}] = {1, {2, 0}};
    loop[{2, 0}] = {1, {1, 0}};
    EXPECT_TRUE(movementPath(loop, {0, 0}, {1, 0}).empty());
    MovementRange gap;
    // The predecessor (5, 5) has no entry in the range, so the chain breaks off before the start.
    gap[{1, 0}] = {1, {5, 5}};
    EXPECT_TRUE(movementPath(gap, {0, 0}, {1, 0}).empty());
}

TEST(ArmyMovement, MoveSpendsThePathCostOnce) {
    const Map map = operationMap({".f#.....", "........"});
    Army army = armyOn(map, {unitAt(1, 0, "pz", {0, 0})});
    // Straight on, forest 2, road 1 and plain 1 make 4, and row 1 offers routes for 4 as well. The
    // test therefore does not fix the fields in between but adds up the path it gets.
    const MoveResult result = army.move(map, 1, {3, 0});
    ASSERT_TRUE(result.success);
    EXPECT_EQ(result.message, "Bewegung ausgefuehrt");
    ASSERT_FALSE(result.path.empty());
    EXPECT_EQ(result.path.front(), (Hex{0, 0}));
    EXPECT_EQ(result.path.back(), (Hex{3, 0}));
    const UnitType& type = army.type(*army.find(1));
    // The start field is not paid for, so the sum begins with the second entry, which relies on
    // the path being non-empty.
    const int spent = std::accumulate(result.path.begin() + 1, result.path.end(), 0,
                                      [&](int sum, Hex h) { return sum + Army::terrainCost(type, map.at(h)); });
    EXPECT_EQ(result.cost, 4);
    EXPECT_EQ(spent, result.cost);
    const Unit& unit = *army.find(1);
    EXPECT_EQ(unit.position, (Hex{3, 0}));
    EXPECT_EQ(unit.remaining, 2);
    EXPECT_TRUE(unit.moved);
    // Two points are left, but after a move the range shrinks to the unit's own field.
    EXPECT_EQ(army.reachable(map, 1).size(), 1u);
    EXPECT_EQ(army.move(map, 1, {4, 0}).message, "Einheit wurde bereits bewegt");

    army.refreshMovement();
    EXPECT_EQ(army.find(1)->remaining, 6);
    EXPECT_FALSE(army.find(1)->moved);
    EXPECT_TRUE(army.move(map, 1, {4, 0}).success);
}

TEST(ArmyMovement, RefusedMovesChangeNothing) {
    const Map map = operationMap({"......m.", "........"});
    struct Case {
        int id;
        Hex target;
        const char* message;
    };
    const Case cases[] = {
        {9, {1, 0}, "Einheit nicht gefunden"},
        {1, {-1, 0}, "Ziel ausserhalb der Karte"},
        {1, {0, 0}, "Einheit steht bereits hier"},
        {1, {2, 0}, "Zielfeld ist belegt"},
        {1, {6, 0}, "Ziel nicht erreichbar"},  // the mountain
        {1, {7, 1}, "Ziel nicht erreichbar"},  // eight fields away
    };
    for (const Case& c : cases) {
        // A new army for each case keeps the cases independent of each other.
        Army army = armyOn(map, {unitAt(1, 0, "pz", {0, 0}), unitAt(2, 0, "inf", {2, 0})});
        const MoveResult result = army.move(map, c.id, c.target);
        EXPECT_FALSE(result.success) << c.message;
        EXPECT_EQ(result.message, c.message);
        EXPECT_TRUE(result.path.empty());
        EXPECT_EQ(result.cost, 0);
        EXPECT_EQ(army.find(1)->position, (Hex{0, 0}));
        EXPECT_EQ(army.find(1)->remaining, 6);
        EXPECT_FALSE(army.find(1)->moved);
    }
}

TEST(ArmyMovement, UnknownOrStrayUnitsReachNothing) {
    const Map map = operationMap({"...."});
    const Army army = armyOn(map, {unitAt(1, 0, "pz", {0, 0})});
    // An unknown id gives an empty range, unlike a moved unit, whose range still holds its own
    // field.
    EXPECT_TRUE(army.reachable(map, 2).empty());
    const Map smaller = operationMap({"."});
    // The unit is placed at (3, 0) on the four-field map and then looked up on a map with one
    // field, where that position does not exist.
    const Army placed = armyOn(map, {unitAt(1, 0, "pz", {3, 0})});
    EXPECT_TRUE(placed.reachable(smaller, 1).empty());
}

}  // namespace
}  // namespace zalvek
