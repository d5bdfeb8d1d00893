#pragma once

#include "Army.hpp"
#include "Battle.hpp"
#include "Map.hpp"

#include <cstdint>
#include <iosfwd>
#include <string>

namespace zalvek {

struct SimulationResult {
    Outcome outcome = Outcome::Ongoing;
    std::string reason;  // German, why the battle ended so
    int rounds = 0;      // the round the battle ended in
    bool objectiveChanged = false;  // some objective changed hands during the battle
    double slowestTurnMs = 0;       // the longest of the computer's turns, in milliseconds
};

// Lets the computer opponent play both sides until the battle is decided. With `out` every
// round ends with a line of the units and objectives each side holds, and the battle with its
// outcome and reason.
SimulationResult simulate(const Map& map, Army& army, Battle& battle, std::ostream* out);

// The battle as it starts, with other dice.
Battle withSeed(const Map& map, const Army& army, const Battle& battle, std::uint32_t seed);

}  // namespace zalvek
