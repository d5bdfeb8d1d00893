// The shared backwards search of the opponent against the plain search it stands for: one bounded
// search per unit, stopped once the unit's own field is settled.

#include "CombatFixtures.hpp"
#include "CostSearch.hpp"

#include <gtest/gtest.h>

#include <map>
#include <queue>
#include <random>
#include <set>
#include <tuple>

namespace zalvek {
namespace {

using namespace testing;

// The search for a single unit, written out plainly.
std::map<Hex, int, HexLess> ownSearch(const Map& map, const UnitType& type, const std::vector<Hex>& goals, Hex start) {
    // Holds the cheapest way found so far from a field to a goal. A field missing here was not
    // reached, which the test below compares with CostSearch::unreached.
    std::map<Hex, int, HexLess> costs;
    // Smallest cost first, ties by q and then by r. The order among equal costs matters, because
    // it decides which fields are taken before the limit or the start field ends the search.
    std::priority_queue<std::tuple<int, int, int>, std::vector<std::tuple<int, int, int>>, std::greater<>> queue;
    for (const Hex goal : goals) {
        costs[goal] = 0;
        queue.emplace(0, goal.q, goal.r);
    }
    for (int taken = 0; !queue.empty() && taken < CostSearch::limit;) {
        const auto [cost, q, r] = queue.top();
        queue.pop();
        // Outdated entries count as well, so the limit bounds the entries taken from the queue,
        // not the fields settled.
        ++taken;
        const Hex field{q, r};
        if (costs.at(field) != cost) {
            continue;
        }
        // Stops before start is expanded: its own cost is final, while its neighbours keep
        // whatever cost they have at this moment.
        if (field == start) {
            break;
        }
        // The search runs from the goals outwards, so the step is the cost of entering the taken
        // field, not the neighbour. A field at cost 4 with a step of 2 offers its open neighbours
        // a cost of 6.
        const int step = Army::terrainCost(type, map.at(field));
        if (step < 0) {
            continue;
        }
        for (const Hex next : map.adjacent(field)) {
            if (Army::terrainCost(type, map.at(next)) < 0 || !map.riverCrossingOpen(field, next)) {
                continue;
            }
            const auto found = costs.find(next);
            if (found == costs.end() || cost + step < found->second) {
                costs[next] = cost + step;
                queue.emplace(cost + step, next.q, next.r);
            }
        }
    }
    return costs;
}

// A wrapping world of 180 x 150 fields (more than the search bound) of mixed terrain with lakes,
// mountains and about 600 river edges, a fifth of them bridged.
Map mixedWorld() {
    std::mt19937 random(3);
    std::uniform_int_distribution<int> pick(0, 99);
    json rows = json::array();
    for (int r = 0; r < 150; ++r) {
        std::string row;
        for (int c = 0; c < 180; ++c) {
            // One roll picks the terrain: of 100 values 45 give 'p', 20 'f', 15 'h', 8 's', and
            // 'm' and 'w' get 6 each. The '1' appended below is the run length, so each field is a
            // run of its own.
            const int roll = pick(random);
            row += roll < 45 ? 'p' : roll < 65 ? 'f' : roll < 80 ? 'h' : roll < 88 ? 's' : roll < 94 ? 'm' : 'w';
            row += '1';
        }
        rows.push_back(row);
    }
    const Map plain = mapFrom(worldDocument(180, 150, rows.dump()));
    json edges = json::array();
    for (int i = 0; i < 600; ++i) {
        // Rolls of 0 to 99 scale to columns 0 to 178 and rows 1 to 147, which keeps the first
        // field of an edge off the top and bottom rows.
        const Hex a = plain.hexAt(pick(random) * 180 / 100, 1 + pick(random) * 148 / 100);
        const Hex b = plain.adjacent(a)[static_cast<std::size_t>(pick(random) % 3)];
        const bool land = plain.at(a).terrain != Terrain::Water && plain.at(b).terrain != Terrain::Water;
        edges.push_back({{"a", {{"q", a.q}, {"r", a.r}}}, {"b", {{"q", b.q}, {"r", b.r}}},
                         {"bridge", land && pick(random) < 20}});
    }
    json document = json::parse(worldDocument(180, 150, rows.dump()));
    // Edges drawn twice are dropped again by keeping the first of each pair.
    json unique = json::array();
    std::set<std::pair<std::size_t, std::size_t>> seen;
    for (const json& edge : edges) {
        const Hex a{edge["a"]["q"], edge["a"]["r"]};
        const Hex b{edge["b"]["q"], edge["b"]["r"]};
        // Numbering the fields makes the pair independent of direction: row 2, columns 5 and 6
        // give 365 and 366, stored as (365, 366) whichever end was a.
        const std::size_t ia = static_cast<std::size_t>(a.r * 180 + plain.column(a));
        const std::size_t ib = static_cast<std::size_t>(b.r * 180 + plain.column(b));
        if (seen.insert({std::min(ia, ib), std::max(ia, ib)}).second) {
            unique.push_back(edge);
        }
    }
    document["river_edges"] = unique;
    return mapFrom(document.dump());
}

TEST(AiSearch, EveryUnitSeesItsOwnBoundedSearch) {
    const Map map = mixedWorld();
    const Army army = armyFrom(map, {{"schema_version", 1}, {"types", unitTypes()}, {"world_units", json::array()}});
    std::mt19937 random(5);
    std::uniform_int_distribution<int> column(0, 179);
    std::uniform_int_distribution<int> row(0, 149);
    const std::vector<std::vector<Hex>> goalSets = {
        {map.hexAt(20, 20)},
        sortedGoals({map.hexAt(90, 75), map.hexAt(100, 80), map.hexAt(5, 140)}),
    };
    int settled = 0;
    int beyondBound = 0;
    for (int type = 0; type < 3; ++type) {
        for (const std::vector<Hex>& goals : goalSets) {
            // One search serves twelve units in turn, so it may already have run further than a
            // unit's own search would. The moment returned by settle must still yield the costs of
            // that shorter search.
            CostSearch shared(map, army.types()[type], goals);
            // Units in no particular order, near and far, some beyond the bound.
            for (int unit = 0; unit < 12; ++unit) {
                const Hex start = map.hexAt(column(random), row(random));
                const int moment = shared.settle(start);
                ++(moment > CostSearch::limit ? beyondBound : settled);
                const std::map<Hex, int, HexLess> own = ownSearch(map, army.types()[type], goals, start);
                for (int dr = -2; dr <= 2; ++dr) {
                    for (int dq = -2; dq <= 2; ++dq) {
                        const std::optional<Hex> field = map.canonical({start.q + dq, start.r + dr});
                        if (!field) {
                            continue;
                        }
                        const auto expected = own.find(*field);
                        EXPECT_EQ(shared.cost(*field, moment),
                                  expected == own.end() ? CostSearch::unreached : expected->second)
                            << "type " << type << " start " << start.q << "," << start.r << " field " << field->q << ","
                            << field->r;
                    }
                }
            }
        }
    }
    // Both cases must occur among the 72 units drawn, otherwise one side of the bound would go
    // untested.
    EXPECT_GT(settled, 0);
    EXPECT_GT(beyondBound, 0) << "no unit lies beyond the bound";
}

TEST(AiSearch, SharedOnlyByEqualEnteringCosts) {
    const Map map = operationMap({"...."});
    const Army army = armyOn(map, {});
    const UnitType& tank = army.types()[0];
    const std::vector<Hex> goals = {{3, 0}};
    const CostSearch search(map, tank, goals);
    // Movement and attack values play no part in the cost of a way, so a type that differs only
    // there can use the same search. A different road cost, a single terrain cost or another goal
    // each rules it out.
    UnitType faster = tank;
    faster.movement = 12;
    faster.attackHard = 20;
    EXPECT_TRUE(search.serves(faster, goals));
    UnitType roadBound = tank;
    roadBound.roadCost = 2;
    EXPECT_FALSE(search.serves(roadBound, goals));
    UnitType forester = tank;
    forester.costs[static_cast<int>(Terrain::Forest)] = 1;
    EXPECT_FALSE(search.serves(forester, goals));
    EXPECT_FALSE(search.serves(tank, {{2, 0}}));
}

}  // namespace
}  // namespace zalvek
