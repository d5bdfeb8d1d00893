/*
 * Checks the event record of a battle against its log, against the armies and against the outcome.
 * One battle is played to its end and its events are compared line by line with the log, then
 * replayed on an untouched copy of the starting army to arrive at the final positions. The other
 * tests read the events of a single turn by taking eventCount() before it and passing that to
 * eventsSince(), and play short battles that each end for a different reason.
 */
#include "CombatFixtures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace zalvek {
namespace {

using namespace testing;

std::size_t countKind(const std::vector<BattleEvent>& events, EventKind kind) {
    return static_cast<std::size_t>(
        std::count_if(events.begin(), events.end(), [&](const BattleEvent& e) { return e.kind == kind; }));
}

// The search respects case, so " vernichtet" finds the lines about destroyed units but not a
// reason written in capitals.
std::size_t linesWith(const std::vector<std::string>& log, const std::string& part) {
    return static_cast<std::size_t>(std::count_if(
        log.begin(), log.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; }));
}

TEST(BattleRecord, AWholeBattleLogsAndRecordsEveryAction) {
    Skirmish start;
    // The battle is played on a copy, because the replay below needs the positions from before the
    // first move.
    Skirmish game = start;
    playToTheEnd(game.map, game.army, game.battle, true);
    ASSERT_TRUE(game.battle.finished());
    // The comparison and the replay need the full record, so the battle must stay short enough
    // that neither the log nor the events drop their oldest entries.
    const std::vector<BattleEvent> events = game.battle.eventsSince(0);
    // Every log line but the outcome's reason belongs to one event, in the same order.
    std::vector<std::string> log = game.battle.log();
    std::erase_if(log, [](const std::string& line) { return line.starts_with("Grund: "); });
    std::vector<std::string> eventLines;
    for (const BattleEvent& event : events) {
        eventLines.push_back(event.line);
    }
    EXPECT_EQ(log, eventLines);

    const std::size_t moves = countKind(events, EventKind::Move);
    const std::size_t attacks = countKind(events, EventKind::Attack);
    const std::size_t destroyed = countKind(events, EventKind::Destroyed);
    EXPECT_GT(moves, 0u);
    EXPECT_GT(attacks, 0u);
    EXPECT_GT(destroyed, 0u);
    EXPECT_EQ(linesWith(log, " zieht "), moves);
    // An attack writes a single line that also names the return fire, even when that is 0, so this
    // word counts attacks.
    EXPECT_EQ(linesWith(log, "Gegenfeuer"), attacks);
    EXPECT_EQ(linesWith(log, " vernichtet"), destroyed);
    EXPECT_EQ(linesWith(log, " erobert"), countKind(events, EventKind::Capture));
    EXPECT_EQ(countKind(events, EventKind::Outcome), 1u);

    // Replaying the record on the starting army reaches the final army.
    std::map<int, Hex> positions;
    // The replay keeps only id and position. A move runs from the first to the last field of its
    // path, an attack holds the shooter's field and then the target's, and a destroyed unit leaves
    // the map, so any later event that names it makes at() throw.
    for (const Unit& unit : start.army.units()) {
        positions[unit.id] = unit.position;
    }
    for (const BattleEvent& event : events) {
        if (event.kind == EventKind::Move) {
            ASSERT_EQ(positions.at(event.unit), event.path.front()) << event.line;
            positions[event.unit] = event.path.back();
        } else if (event.kind == EventKind::Attack) {
            EXPECT_EQ(positions.at(event.unit), event.path[0]) << event.line;
            EXPECT_EQ(positions.at(event.target), event.path[1]) << event.line;
        } else if (event.kind == EventKind::Destroyed) {
            EXPECT_EQ(positions.at(event.unit), event.path.front()) << event.line;
            positions.erase(event.unit);
        }
    }
    // Equal sizes plus a match for each surviving unit mean that the replay has no unit too many
    // and none missing.
    ASSERT_EQ(positions.size(), game.army.units().size());
    for (const Unit& unit : game.army.units()) {
        EXPECT_EQ(positions.at(unit.id), unit.position) << unit.name;
    }
}

TEST(BattleRecord, EventsSinceReturnsOneTurnOfTheOpponent) {
    Skirmish game;
    ASSERT_TRUE(game.battle.endTurn(game.army, 0));
    // Taken after Blue's turn has ended, so the events that follow are those of Red's turn alone.
    const std::size_t before = game.battle.eventCount();
    game.battle.playAi(game.map, game.army);
    const std::vector<BattleEvent> turn = game.battle.eventsSince(before);
    ASSERT_FALSE(turn.empty());
    EXPECT_EQ(turn.back().kind, EventKind::Turn);
    EXPECT_EQ(turn.back().line, "RUNDE 2/20 - BLAU");
    // The last event is left out because it announces Blue's next turn. Writing i + 1 on the left
    // avoids subtracting from an unsigned size.
    for (std::size_t i = 0; i + 1 < turn.size(); ++i) {
        EXPECT_EQ(turn[i].side, 1) << turn[i].line;
    }
    EXPECT_TRUE(game.battle.eventsSince(game.battle.eventCount()).empty());
}

TEST(BattleRecord, TheOutcomeNamesItsReason) {
    struct Case {
        const char* name;
        std::vector<json> units;
        int rounds;
        std::function<void(const Map&, Army&, Battle&)> play;
        Outcome outcome;
        OutcomeReason reason;
        std::string text;
    };
    // At strength 1 the smallest loss a hit can cause is enough to destroy the unit, so these
    // cases do not depend on the dice.
    json weakBlue = unitAt(1, 0, "pz", {0, 0});
    weakBlue["strength"] = 1;
    json weakRed = unitAt(2, 1, "pz", {1, 0});
    weakRed["strength"] = 1;
    const std::vector<Case> cases = {
        {"objectives", {unitAt(1, 0, "pz", {0, 0}), unitAt(2, 1, "inf", {5, 1})}, 12,
         [](const Map& map, Army& army, Battle& battle) { battle.move(map, army, 1, {3, 1}); },
         Outcome::BlueVictory, OutcomeReason::ObjectivesTaken, "ALLE ZIELE GEHALTEN"},
        {"units", {weakBlue, unitAt(2, 1, "pz", {1, 0})}, 12,
         [](const Map& map, Army& army, Battle& battle) {
             battle.endTurn(army, 0);
             battle.playAi(map, army);
         },
         Outcome::RedVictory, OutcomeReason::UnitsDestroyed, "ALLE BLAUEN EINHEITEN VERNICHTET"},
        {"both", {weakBlue, weakRed}, 12,
         [](const Map& map, Army& army, Battle& battle) { battle.attack(map, army, 1, 2); }, Outcome::Draw,
         OutcomeReason::BothDestroyed, "ALLE EINHEITEN VERNICHTET"},
        {"rounds", {unitAt(1, 0, "pz", {0, 0}), unitAt(2, 1, "inf", {5, 1})}, 1,
         [](const Map&, Army& army, Battle& battle) {
             battle.endTurn(army, 0);
             battle.endTurn(army, 1);
         },
         Outcome::RedVictory, OutcomeReason::RoundLimit, "RUNDENLIMIT - ROT HAELT 1 ZIEL"},
    };
    for (const Case& c : cases) {
        const Map map = operationMap({"......", "......"});
        Army army = armyOn(map, c.units);
        Battle battle(map, army, {objective("Hof", {3, 1})}, c.rounds, 1);
        // Checked before play runs, so a battle that was already decided by its setup cannot pass
        // as the expected outcome.
        EXPECT_EQ(battle.reason(), OutcomeReason::None) << c.name;
        EXPECT_EQ(battle.reasonText(), "") << c.name;
        c.play(map, army, battle);
        EXPECT_EQ(battle.outcome(), c.outcome) << c.name;
        EXPECT_EQ(battle.reason(), c.reason) << c.name;
        EXPECT_EQ(battle.reasonText(), c.text) << c.name;
    }
}

}  // namespace
}  // namespace zalvek
