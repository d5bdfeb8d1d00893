#pragma once

#include "Army.hpp"
#include "Map.hpp"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zalvek {

struct Objective {
    std::string name;
    Hex position;
    int owner = 1;  // 0 Blue, 1 Red
    bool operator==(const Objective&) const = default;
};

enum class Outcome : int {
    Ongoing = 0,
    BlueVictory = 1,
    RedVictory = 2,
    Draw = 3,
};

// The cover a defender finds on the terrain: it adds to its defence against every attack.
int cover(Terrain terrain);

// Why a decided battle ended.
enum class OutcomeReason : int {
    None = 0,
    ObjectivesTaken = 1,  // Blue holds every objective
    UnitsDestroyed = 2,   // one side has no units left
    BothDestroyed = 3,    // neither side has units left
    RoundLimit = 4,       // Red's last turn ended with Red holding an objective
};

// One thing that happened in the battle, in the order it happened, for a client to show.
enum class EventKind : int { Move, Attack, Destroyed, Capture, TakeBack, Bridge, Turn, Outcome };

struct BattleEvent {
    EventKind kind = EventKind::Turn;
    int side = 0;           // the side whose turn it was
    int round = 1;
    int unit = 0;           // the moving, attacking, destroyed, capturing or returning unit
    int target = 0;         // Attack: the defender
    std::vector<Hex> path;  // Move, TakeBack: from, to; Attack: attacker's, defender's field; else its field
    int attackerLoss = 0;
    int defenderLoss = 0;
    int objective = -1;     // Capture: the objective's index
    std::string line;       // the log line that reports it
    bool operator==(const BattleEvent&) const = default;
};

// Strength the defender and the attacker would lose with the lowest and the highest roll.
struct AttackPreview {
    bool legal = false;
    std::string message;
    int defenderMin = 0;
    int defenderMax = 0;
    int attackerMin = 0;
    int attackerMax = 0;
};

struct CombatResult {
    bool success = false;
    std::string message;
    int attackerLoss = 0;
    int defenderLoss = 0;
    bool attackerDestroyed = false;
    bool defenderDestroyed = false;
};

// The turn rules of a battle between Blue (the player) and Red (the computer): objectives,
// rounds, combat with simultaneous return fire, the outcome and a bounded log. The battle keeps
// no reference to the map or the army; every order receives them.
class Battle {
public:
    // Enough for every line of a long battle, both sides' moves included.
    static constexpr std::size_t maxLogLines = 5000;
    static constexpr std::size_t maxEvents = 5000;
    static constexpr int maxRounds = 1000;

    static Battle load(const Map& map, const Army& army, const std::filesystem::path& path);
    Battle(const Map& map, const Army& army, std::vector<Objective> goals, int rounds, std::uint32_t seed);

    int activeSide() const { return active_; }
    int round() const { return round_; }
    int roundLimit() const { return limit_; }
    Outcome outcome() const { return outcome_; }
    bool finished() const { return outcome_ != Outcome::Ongoing; }
    const std::vector<Objective>& objectives() const { return objectives_; }
    OutcomeReason reason() const { return reason_; }
    // The reason in the panel's words, e.g. "ALLE ZIELE GEHALTEN"; empty while the battle goes on.
    std::string reasonText() const;
    const std::vector<std::string>& log() const { return log_; }
    // Every event recorded since the battle began, numbered from 0; the oldest beyond the bound
    // are dropped, so eventsSince returns those still kept.
    std::size_t eventCount() const { return dropped_ + events_.size(); }
    std::vector<BattleEvent> eventsSince(std::size_t number) const;
    // A bridge built during the battle over the loaded map's river of this index and name.
    void recordBridge(std::size_t river, const std::string& name);
    // The loaded map's rivers bridged during the battle, in the order they were built.
    const std::vector<std::size_t>& bridges() const { return bridges_; }
    std::string status() const;

    AttackPreview preview(const Map& map, const Army& army, int attacker, int defender) const;
    CombatResult attack(const Map& map, Army& army, int attacker, int defender);
    MoveResult move(const Map& map, Army& army, int id, Hex target);
    bool endTurn(Army& army, int side);
    // Takes back the newest move of the active side's current turn: the unit returns to its
    // field with its movement points and captured objectives to their holders. Possible only
    // while no dice were rolled and no turn ended since; the message says what happened.
    MoveResult takeBackMove(Army& army);
    // Moves made before the map changed (a bridge built) can no longer be taken back.
    void forgetMoves() { takeBacks_.clear(); }
    bool canTakeBack() const { return !finished() && !takeBacks_.empty(); }
    // Plays the active side's whole turn as the computer opponent and ends it.
    void playAi(const Map& map, Army& army);

    // What a move changed, so that it can be taken back.
    struct TakeBack {
        int unit = 0;
        Hex from;
        int remaining = 0;
        bool moved = false;
        std::vector<std::pair<std::size_t, int>> captured;  // objective index, previous holder
        bool operator==(const TakeBack&) const = default;
    };
    // Everything a battle holds, as a save keeps it.
    struct State {
        int active = 0;
        int round = 1;
        int limit = 1;
        std::uint32_t random = 1;
        Outcome outcome = Outcome::Ongoing;
        OutcomeReason reason = OutcomeReason::None;
        std::vector<Objective> objectives;
        std::vector<std::string> log;
        std::vector<TakeBack> takeBacks;
        std::vector<BattleEvent> events;
        std::size_t dropped = 0;
        std::vector<std::size_t> bridges;
        bool operator==(const State&) const = default;
    };
    State state() const;
    // The battle of a state, checked against map and army as far as the rules bind it: the
    // scenario's objectives and limits, bounded log and events, take-backs of the army's units
    // of the side to move. Throws a German message naming what is wrong; the bridges are the
    // caller's to check against the loaded map.
    static Battle restore(const Map& map, const Army& army, State state);

private:
    Battle() = default;
    // The objectives' rules, shared by the scenario and a restored state; a scenario also
    // checks that no unit of the `starting` army stands on an objective of the other side.
    static void checkObjectives(const Map& map, const std::vector<Objective>& objectives, const Army* starting);
    int roll();
    void record(std::string message);
    void note(BattleEvent event);
    void decide(Outcome outcome, OutcomeReason reason);
    void evaluate(const Army& army);

    int active_ = 0;
    int round_ = 1;
    int limit_ = 1;
    std::uint32_t random_ = 1;
    Outcome outcome_ = Outcome::Ongoing;
    OutcomeReason reason_ = OutcomeReason::None;
    std::vector<Objective> objectives_;
    std::vector<std::string> log_;
    std::vector<TakeBack> takeBacks_;  // the current turn's moves, newest last
    std::vector<BattleEvent> events_;
    std::size_t dropped_ = 0;  // events dropped from the front of events_
    std::vector<std::size_t> bridges_;
};

}  // namespace zalvek
