// The computer opponent on both sides of a battle, round by round to the end.

#include "Simulation.hpp"

#include <algorithm>
#include <chrono>
#include <ostream>
#include <vector>

namespace zalvek {

namespace {

int unitsOf(const Army& army, int side) {
    return static_cast<int>(
        std::count_if(army.units().begin(), army.units().end(), [&](const Unit& u) { return u.side == side; }));
}

std::vector<int> owners(const Battle& battle) {
    std::vector<int> result;
    for (const Objective& objective : battle.objectives()) {
        result.push_back(objective.owner);
    }
    return result;
}

// The outcome alone does not tell how a side won, so the units left decide: a blue victory with
// red units still listed came from the objectives, one without them from the loss of all red
// units.
std::string reasonFor(const Battle& battle, const Army& army) {
    const bool blue = unitsOf(army, 0) > 0;
    const bool red = unitsOf(army, 1) > 0;
    switch (battle.outcome()) {
    case Outcome::BlueVictory:
        return red ? "Blau haelt alle Ziele" : "Rot hat keine Einheiten mehr";
    case Outcome::RedVictory:
        return blue ? "Zeitlimit: Rot haelt mindestens ein Ziel" : "Blau hat keine Einheiten mehr";
    case Outcome::Draw:
        return "Beide Seiten ohne Einheiten";
    case Outcome::Ongoing:
        break;
    }
    return "Partie laeuft";
}

}  // namespace

// Plays on the caller's army and battle in place, so both hold the end state afterwards.
SimulationResult simulate(const Map& map, Army& army, Battle& battle, std::ostream* out) {
    SimulationResult result;
    // Each call plays one side's whole turn; a battle lasts at most two turns a round.
    for (int turn = 0; turn <= 2 * battle.roundLimit() && !battle.finished(); ++turn) {
        // Noted before the turn, because the round may have moved on after playAi and the report
        // must name the round just played.
        const int round = battle.round();
        const std::vector<int> before = owners(battle);
        const auto start = std::chrono::steady_clock::now();
        battle.playAi(map, army);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        result.slowestTurnMs = std::max(result.slowestTurnMs, took.count());
        const std::vector<int> held = owners(battle);
        // Compared turn by turn and kept once true, so an objective lost in one turn and retaken
        // in a later one still counts.
        result.objectiveChanged = result.objectiveChanged || held != before;
        // A turn that neither moves the round on nor ends the battle prints nothing.
        if (out != nullptr && (battle.finished() || battle.round() != round)) {
            *out << "Runde " << round << ": Blau " << unitsOf(army, 0) << " Einheiten, "
                 << std::count(held.begin(), held.end(), 0) << " Ziele; Rot " << unitsOf(army, 1) << " Einheiten, "
                 << std::count(held.begin(), held.end(), 1) << " Ziele\n";
        }
    }
    // The loop also stops at its turn cap, 21 calls for a limit of 10 rounds; a battle still
    // undecided then is reported as Ongoing with "Partie laeuft".
    result.outcome = battle.outcome();
    result.reason = reasonFor(battle, army);
    result.rounds = battle.round();
    if (out != nullptr) {
        *out << "Ergebnis: " << battle.status() << " - " << result.reason << '\n';
    }
    return result;
}

// The objectives are copied with the owners they have at the time of the call, so the given battle
// keeps its own list.
Battle withSeed(const Map& map, const Army& army, const Battle& battle, std::uint32_t seed) {
    std::vector<Objective> objectives = battle.objectives();
    return Battle(map, army, std::move(objectives), battle.roundLimit(), seed);
}

}  // namespace zalvek
