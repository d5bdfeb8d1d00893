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
};

enum class Outcome : int {
    Ongoing = 0,
    BlueVictory = 1,
    RedVictory = 2,
    Draw = 3,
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
    static Battle load(const Map& map, const Army& army, const std::filesystem::path& path);
    Battle(const Map& map, const Army& army, std::vector<Objective> goals, int rounds, std::uint32_t seed);

    int activeSide() const { return active_; }
    int round() const { return round_; }
    int roundLimit() const { return limit_; }
    Outcome outcome() const { return outcome_; }
    bool finished() const { return outcome_ != Outcome::Ongoing; }
    const std::vector<Objective>& objectives() const { return objectives_; }
    const std::vector<std::string>& log() const { return log_; }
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

private:
    // What a move changed, so that it can be taken back.
    struct TakeBack {
        int unit = 0;
        Hex from;
        int remaining = 0;
        bool moved = false;
        std::vector<std::pair<std::size_t, int>> captured;  // objective index, previous holder
    };

    int roll();
    void record(std::string message);
    void evaluate(const Army& army);

    int active_ = 0;
    int round_ = 1;
    int limit_ = 1;
    std::uint32_t random_ = 1;
    Outcome outcome_ = Outcome::Ongoing;
    std::vector<Objective> objectives_;
    std::vector<std::string> log_;
    std::vector<TakeBack> takeBacks_;  // the current turn's moves, newest last
};

}  // namespace zalvek
