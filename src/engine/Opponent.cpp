// The computer opponent: a greedy, deterministic turn, unit by unit. It orders only through the
// public rules, so it can never make an illegal move or attack.

#include "Battle.hpp"

#include <functional>
#include <queue>
#include <tuple>
#include <unordered_map>

namespace zalvek {

namespace {

constexpr int maxGoalDistance = 8;
constexpr int searchLimit = 25000;
constexpr int unreached = 1000000;

using QueueEntry = std::tuple<int, std::int32_t, std::int32_t>;

std::uint64_t key(Hex h) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(h.q)) << 32) | static_cast<std::uint32_t>(h.r);
}

// Movement cost from each field to the nearest goal (the goal's own entering cost included),
// searched backwards from the goals until the unit's own field is settled or the bound is hit.
// Other units are ignored; only reachable() respects them.
class CostField {
public:
    CostField(const Map& map, const UnitType& type, const std::vector<Hex>& goals, Hex start) {
        std::priority_queue<QueueEntry, std::vector<QueueEntry>, std::greater<>> queue;
        for (const Hex goal : goals) {
            costs_[key(goal)] = 0;
            queue.emplace(0, goal.q, goal.r);
        }
        for (int taken = 0; !queue.empty() && taken < searchLimit; ++taken) {
            const auto [cost, q, r] = queue.top();
            queue.pop();
            const Hex field{q, r};
            if (costs_.at(key(field)) != cost) {
                continue;
            }
            if (field == start) {
                break;
            }
            const int step = Army::terrainCost(type, map.at(field));
            if (step < 0) {
                continue;
            }
            const int total = cost + step;
            for (const Hex next : map.adjacent(field)) {
                if (Army::terrainCost(type, map.at(next)) < 0 || !map.riverCrossingOpen(field, next)) {
                    continue;
                }
                const auto [entry, added] = costs_.try_emplace(key(next), total);
                if (added || total < entry->second) {
                    entry->second = total;
                    queue.emplace(total, next.q, next.r);
                }
            }
        }
    }

    int score(Hex field) const {
        const auto found = costs_.find(key(field));
        return found == costs_.end() ? unreached : found->second;
    }

private:
    std::unordered_map<std::uint64_t, int> costs_;
};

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
    for (const Unit& enemy : army.units()) {
        if (enemy.side == side) {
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
        const CostField costs(map, army.type(*unit), goalsFor(map, *this, army, *unit, side), unit->position);
        Hex destination = unit->position;
        int best = costs.score(destination);
        for (const auto& [field, node] : army.reachable(map, id)) {
            if (const int score = costs.score(field); score < best) {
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
