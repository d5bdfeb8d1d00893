#pragma once

#include "Army.hpp"
#include "FieldQueue.hpp"
#include "FieldTable.hpp"
#include "Map.hpp"

#include <vector>

namespace zalvek {

// The movement cost from fields to the nearest of a set of goals for one unit type (the sum of
// entering costs along the cheapest walk, goal included, under the river rule of movement; other
// units are ignored), found by a search backwards from the goals that takes at most 25000 fields
// from its queue and, for a given unit, stops once that unit's field is settled.
//
// One search serves every unit that heads for the same goals with the same entering costs (types
// may share them): it runs on as far as the farthest of them needs, and every field keeps the
// history of its costs, so that each unit sees the costs exactly as they stood when its own search
// would have stopped.
class CostSearch {
public:
    static constexpr int unreached = 1000000;
    static constexpr int limit = 25000;

    CostSearch(const Map& map, const UnitType& type, std::vector<Hex> goals);

    bool serves(const UnitType& type, const std::vector<Hex>& goals) const {
        return type.costs == unitType_.costs && type.roadCost == unitType_.roadCost && goals == goals_;
    }

    // The moment a search for a unit standing on start ends: the count of fields taken when start
    // was settled, or one past the bound when it never was.
    int settle(Hex start);

    // The cost of field as it stood before the given moment, or unreached.
    int cost(Hex field, int moment) const;

private:
    struct Change {
        int moment;    // count of fields taken when the cost was set; 0 for the goals
        int cost;
        int previous;  // the field's earlier change, or -1
    };
    struct Field {
        int cost = unreached;  // the newest cost, also kept in the history for earlier moments
        int latest = -1;       // index of the field's newest change; -1 while it has no cost
        int settled = 0;       // count of fields taken when it was settled; 0 while it was not
    };

    void lower(Hex field, Field& entry, int cost);
    void expand(Hex field, int cost);

    const Map& map_;
    const UnitType& unitType_;
    std::vector<Hex> goals_;
    FieldTable<Field> fields_;
    std::vector<Change> changes_;
    FieldQueue queue_;
    int taken_ = 0;
};

// The goals sorted by q, then r: the search does not depend on their order, so sets that differ
// only in order share one search.
std::vector<Hex> sortedGoals(std::vector<Hex> goals);

}  // namespace zalvek
