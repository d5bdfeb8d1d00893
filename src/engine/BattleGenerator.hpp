#pragma once

#include "Army.hpp"
#include "Battle.hpp"
#include "Cities.hpp"
#include "Map.hpp"

#include <string>
#include <vector>

namespace zalvek {

// The place a battle is generated around: a city, by its id (which seeds the battle), its name
// and its geographic position.
struct BattlePlace {
    std::string id;
    std::string name;
    Point geography;
};

struct GeneratedBattle {
    std::string place;
    Army army;
    Battle battle;
};

// What a generated battle copies from the default one: the unit types, each side's force mix
// (the types, strengths and ammunition of its units, in order) and the round limit.
struct BattlePattern {
    const Army& army;
    int rounds = 0;
};

// Makes a battle around a place on the map (a world's regular grid): up to three objectives on
// the place and the nearest towns reachable from it by land, held by Red with units on and
// around them, and Blue two to three turns of its leading unit away, every unit on a field from
// which every objective is reachable by land and bridges. The same place always gives the same
// battle. A place where no land battle fits throws std::runtime_error "Hier ist keine
// Landschlacht moeglich: " and the reason; army and battle are checked by the loaders' rules.
GeneratedBattle generateBattle(const Map& map, const std::vector<City>& cities, const BattlePlace& place,
                               const BattlePattern& pattern);

inline BattlePlace placeOf(const City& city) { return {city.id, city.name, city.geography}; }

}  // namespace zalvek
