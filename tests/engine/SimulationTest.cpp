// The computer on both sides, to the end, and what the simulation reports.

#include "CombatFixtures.hpp"
#include "Simulation.hpp"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace zalvek {
namespace {

using namespace testing;

// Blue's infantry at the west end, Red's objective east of it, a Red tank behind a mountain
// ridge that nobody can cross; a second ridge may bar Blue's way.
struct Scene {
    const char* name;
    std::vector<std::string> rows;
    Outcome outcome;
    std::string reason;
    bool changed;
};

TEST(Simulation, PlaysBothSidesAndReportsTheOutcomeWithItsReason) {
    const std::vector<Scene> scenes{
        {"Blue walks to the objective", {"......m.", "......m."}, Outcome::BlueVictory, "Blau haelt alle Ziele", true},
        {"a mountain ridge bars the way", {"..m...m.", "..m...m."}, Outcome::RedVictory,
         "Zeitlimit: Rot haelt mindestens ein Ziel", false},
    };
    for (const Scene& scene : scenes) {
        const Map map = operationMap(scene.rows);
        Army army = armyOn(map, {unitAt(1, 0, "inf", {0, 0}), unitAt(9, 1, "pz", {7, 1})});
        Battle battle(map, army, {objective("Muehle", {4, 1})}, 6, 1);
        std::ostringstream out;
        const SimulationResult result = simulate(map, army, battle, &out);
        EXPECT_EQ(result.outcome, scene.outcome) << scene.name;
        EXPECT_EQ(result.reason, scene.reason) << scene.name;
        EXPECT_EQ(result.objectiveChanged, scene.changed) << scene.name;
        EXPECT_EQ(result.rounds, battle.round()) << scene.name;
        std::istringstream lines(out.str());
        std::string line;
        int round = 0;
        std::string last;
        while (std::getline(lines, line)) {
            if (line.rfind("Runde ", 0) == 0) {
                EXPECT_EQ(line.rfind("Runde " + std::to_string(++round) + ": Blau 1 Einheiten, ", 0), 0u) << line;
            }
            last = line;
        }
        EXPECT_EQ(round, result.rounds) << scene.name;
        EXPECT_EQ(last, "Ergebnis: " + battle.status() + " - " + scene.reason) << scene.name;
    }
}

// Other dice start the same battle again: same objectives, rounds and log, other rolls.
TEST(Simulation, WithSeedStartsTheSameBattleWithOtherDice) {
    const Map map = operationMap({"........", "........"});
    const Army army = armyOn(map, {unitAt(1, 0, "pz", {3, 0}), unitAt(9, 1, "pz", {4, 0})});
    const Battle battle(map, army, {objective("Muehle", {7, 1})}, 9, 1);
    const auto firstLoss = [&](std::uint32_t seed) {
        Army copy = army;
        Battle reseeded = withSeed(map, copy, battle, seed);
        EXPECT_EQ(reseeded.roundLimit(), 9);
        EXPECT_EQ(reseeded.objectives().front().name, "Muehle");
        EXPECT_EQ(reseeded.log(), battle.log());
        return reseeded.attack(map, copy, 1, 9).defenderLoss;
    };
    std::set<int> losses;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        losses.insert(firstLoss(seed));
    }
    EXPECT_GT(losses.size(), 1u);
    EXPECT_EQ(firstLoss(7), firstLoss(7));
}

}  // namespace
}  // namespace zalvek
