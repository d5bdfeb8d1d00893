// The computer opponent: a greedy, deterministic turn, unit by unit. It orders only through the
// public rules, so it can never make an illegal move or attack.

#include "Battle.hpp"
#include "CostSearch.hpp"

#include <algorithm>

namespace zalvek {

namespace {

constexpr int maxGoalDistance = 8;

// Objectives the other side holds; else enemies within reach; else every objective, to guard them.
std::vector<Hex> goalsFor(const Map& map, const Battle& battle, const Army& army, const Unit& unit, int side) {
    std::vector<Hex> goals;
    for (const Objective& objective : battle.objectives()) {
        if (objective.owner != side) {
            goals.push_back(objective.position);
        }
    }
    if (!goals.empty()) {
        return goals;
    }
    for (const Unit& enemy : army.units()) {
        if (enemy.side != side && separation(map, unit.position, enemy.position) <= maxGoalDistance) {
            goals.push_back(enemy.position);
        }
    }
    if (!goals.empty()) {
        return goals;
    }
    for (const Objective& objective : battle.objectives()) {
        goals.push_back(objective.position);
    }
    return goals;
}

// Picks the enemy whose attack scores best: a sure kill first, then the possible loss, then
// little return fire; the first enemy in army order wins ties.
int bestTarget(const Map& map, const Battle& battle, const Army& army, int id, int side) {
    int best = -1000;
    int target = 0;
    const Unit& shooter = *army.find(id);
    const int range = army.type(shooter).range;
    for (const Unit& enemy : army.units()) {
        // The preview refuses every enemy beyond range; ruling them out first saves its lookups.
        if (enemy.side == side || separation(map, shooter.position, enemy.position) > range) {
            continue;
        }
        const AttackPreview preview = battle.preview(map, army, id, enemy.id);
        if (!preview.legal) {
            continue;
        }
        const int score = 10 * std::min(preview.defenderMax, enemy.strength) +
                          (preview.defenderMin >= enemy.strength ? 100 : 0) - preview.attackerMax;
        if (score > best) {
            best = score;
            target = enemy.id;
        }
    }
    return target;
}

// The search of this turn for the unit's entering costs and goals, started when there is none yet.
CostSearch& searchFor(std::vector<CostSearch>& searches, const Map& map, const UnitType& type,
                      std::vector<Hex> goals) {
    goals = sortedGoals(std::move(goals));
    for (CostSearch& search : searches) {
        if (search.serves(type, goals)) {
            return search;
        }
    }
    return searches.emplace_back(map, type, std::move(goals));
}

}  // namespace

void Battle::playAi(const Map& map, Army& army) {
    if (finished()) {
        return;
    }
    const int side = active_;
    std::vector<int> ids;
    for (const Unit& unit : army.units()) {
        if (unit.side == side) {
            ids.push_back(unit.id);
        }
    }
    std::vector<CostSearch> searches;
    const auto shoot = [&](int id) {
        if (const int target = bestTarget(map, *this, army, id, side); target != 0) {
            attack(map, army, id, target);
        }
    };
    for (const int id : ids) {
        if (finished()) {
            return;
        }
        if (army.find(id) == nullptr) {
            continue;
        }
        shoot(id);
        const Unit* unit = army.find(id);
        if (unit == nullptr || unit->attacked || finished()) {
            continue;
        }
        CostSearch& search = searchFor(searches, map, army.type(*unit), goalsFor(map, *this, army, *unit, side));
        const int moment = search.settle(unit->position);
        Hex destination = unit->position;
        int best = search.cost(destination, moment);
        for (const auto& [field, node] : army.reachable(map, id)) {
            if (const int score = search.cost(field, moment); score < best) {
                best = score;
                destination = field;
            }
        }
        if (!(destination == unit->position)) {
            move(map, army, id, destination);
        }
        if (!finished()) {
            shoot(id);
        }
    }
    if (!finished()) {
        endTurn(army, side);
    }
}

}  // namespace zalvek
