#pragma once

#include "Army.hpp"
#include "Battle.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace zalvek {

// A terrain legend row's effects, from the loaded unit types and the battle's cover rule: the
// cost of entering the terrain for the first type of each unit class ("-" where it is closed,
// classes without a type left out) and the cover it gives, e.g. "PZ 2  INF 1  AUF 3  DECKUNG 2".
inline std::string terrainEffects(const std::vector<UnitType>& types, Terrain terrain) {
    constexpr std::array<std::pair<UnitClass, const char*>, 3> classes{
        {{UnitClass::Tank, "PZ"}, {UnitClass::Infantry, "INF"}, {UnitClass::Recon, "AUF"}}};
    std::string line;
    for (const auto& [kind, name] : classes) {
        // Captured by copy: clang before 16 cannot capture a structured binding by reference.
        const auto type =
            std::find_if(types.begin(), types.end(), [kind = kind](const UnitType& t) { return t.kind == kind; });
        if (type != types.end()) {
            const int cost = type->costs[static_cast<std::size_t>(terrain)];
            line += std::string(name) + " " + (cost < 0 ? std::string("-") : std::to_string(cost)) + "  ";
        }
    }
    return line + "DECKUNG " + std::to_string(cover(terrain));
}

}  // namespace zalvek
