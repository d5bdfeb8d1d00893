/*
 * Spreads costs outwards from the goals through a queue and logs each lowering as a Change stamped
 * with the count of fields taken so far. A caller first gets a moment from settle, then passes it
 * to cost, which ignores later changes. Further units can thus extend the same search without
 * altering earlier answers.
 */
#include "CostSearch.hpp"

#include <algorithm>
#include <array>
#include <span>

namespace zalvek {

std::vector<Hex> sortedGoals(std::vector<Hex> goals) {
    std::sort(goals.begin(), goals.end(), HexLess{});
    return goals;
}

CostSearch::CostSearch(const Map& map, const UnitType& type, std::vector<Hex> goals)
    : map_(map), unitType_(type), goals_(std::move(goals)), fields_(4096) {
    for (const Hex goal : goals_) {
        lower(goal, *fields_.tryEmplace(goal, {}).first, 0);
    }
}

void CostSearch::lower(Hex field, Field& entry, int cost) {
    // The new change links to the field's previous one, so the history is a chain running from
    // newest to oldest.
    changes_.push_back({taken_, cost, entry.latest});
    entry.latest = static_cast<int>(changes_.size()) - 1;
    entry.cost = cost;
    queue_.push(cost, field);
}

int CostSearch::settle(Hex start) {
    if (const Field* entry = fields_.find(start); entry != nullptr && entry->settled > 0) {
        return entry->settled;
    }
    while (!queue_.empty() && taken_ < limit) {
        const auto [cost, field] = queue_.pop();
        // Outdated entries count too, so they use up the limit and advance the moments.
        ++taken_;
        Field& entry = *fields_.find(field);
        if (entry.cost != cost) {
            continue;  // an outdated entry
        }
        entry.settled = taken_;
        // Expanding start as well serves later units; its own unit never sees these changes.
        expand(field, cost);
        if (field == start) {
            return taken_;
        }
    }
    return limit + 1;
}

void CostSearch::expand(Hex field, int cost) {
    // The walk runs towards the goal, so the step pays for entering the field being expanded, not
    // the neighbour. With a goal costing 3 and its neighbour 2, the neighbour gets 3 and the field
    // beyond it 5.
    const int step = Army::terrainCost(unitType_, map_.at(field));
    if (step < 0) {
        return;
    }
    const int total = cost + step;
    std::array<Hex, 6> around;
    const int count = map_.adjacent(field, around);
    for (const Hex next : std::span(around.data(), static_cast<std::size_t>(count))) {
        // The tests are independent; the cheap one comes first because most neighbours of a
        // settled field already have a cost at least as low.
        Field& entry = *fields_.tryEmplace(next, {}).first;
        if (total < entry.cost && Army::terrainCost(unitType_, map_.at(next)) >= 0 &&
            map_.riverCrossingOpen(field, next)) {
            lower(next, entry, total);
        }
    }
}

int CostSearch::cost(Hex field, int moment) const {
    const Field* entry = fields_.find(field);
    int change = entry == nullptr ? -1 : entry->latest;
    // Equality is skipped as well: if start was settled at 7, changes from expanding it also carry
    // 7 and stay hidden.
    while (change >= 0 && changes_[static_cast<std::size_t>(change)].moment >= moment) {
        change = changes_[static_cast<std::size_t>(change)].previous;
    }
    return change < 0 ? unreached : changes_[static_cast<std::size_t>(change)].cost;
}

}  // namespace zalvek
