// Checks the rivers and shores of the generated default world in data/ against the real ones:
// mouths reach the water, the towns beside a river lie on their own bank, and no shore follows a
// row of the grid for long.
#include "Map.hpp"
#include "RiverNames.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zalvek {
namespace {

const std::filesystem::path dataDir = ZALVEK_DATA_DIR;

class WorldWater : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        map_ = new Map(Map::load(dataDir / "world.json"));
        names_ = new RiverNames(RiverNames::load(*map_, dataDir / "river-names.json"));
    }
    static void TearDownTestSuite() {
        delete names_;
        delete map_;
    }

    static bool named(Hex a, Hex b, const std::string& river) {
        const RiverEdge* edge = map_->riverEdge(a, b);
        return edge && names_->at(static_cast<std::size_t>(edge - map_->rivers().data())) == river;
    }

    static bool water(Hex h) { return map_->at(h).terrain == Terrain::Water; }

    static Map* map_;
    static RiverNames* names_;
};

Map* WorldWater::map_ = nullptr;
RiverNames* WorldWater::names_ = nullptr;

// The source's lines end at its own coast, which lay a field or two inland of the grid's: the
// Rosetta branch of the Nile stopped before the sea. Near each mouth an edge of the river has an
// end at a Water field (one of the two fields it parts, or one of the two at its corners).
TEST_F(WorldWater, MouthsReachTheWater) {
    struct Mouth {
        const char* river;
        Point geography;
    };
    const Mouth mouths[] = {
        {"Rosette-Arm", {30.37, 31.46}}, {"Damiette-Arm", {31.83, 31.52}}, {"Irrawaddy", {95.13, 16.02}},
        {"Parana", {-58.45, -34.0}},     {"Niger", {6.74, 4.61}},          {"Sambesi", {36.13, -18.81}},
        {"Mackenzie", {-135.18, 69.26}}, {"Lena", {122.73, 72.83}},        {"Ganges", {89.35, 21.97}},
        {"Wolga", {48.63, 46.09}},       {"Yukon", {-164.77, 61.63}},      {"Orinoco", {-61.1, 8.95}},
    };
    constexpr int radius = 3;
    for (const Mouth& mouth : mouths) {
        const Hex centre = map_->hexAtGeography(mouth.geography);
        bool reached = false;
        for (int dr = -radius; dr <= radius && !reached; ++dr) {
            for (int dq = -radius; dq <= radius && !reached; ++dq) {
                const auto a = map_->canonical(Hex{centre.q + dq, centre.r + dr});
                if (!a) continue;
                for (const Hex b : map_->adjacent(*a)) {
                    if (!named(*a, b, mouth.river)) continue;
                    const std::vector<Hex> aroundA = map_->adjacent(*a);
                    bool corner = false;
                    for (const Hex c : map_->adjacent(b)) {
                        corner = corner || (water(c) && std::find(aroundA.begin(), aroundA.end(), c) != aroundA.end());
                    }
                    reached = reached || water(*a) || water(b) || corner;
                }
            }
        }
        EXPECT_TRUE(reached) << mouth.river << " endet vor dem Wasser bei " << mouth.geography.x << ","
                             << mouth.geography.y;
    }
}

// The source's lines lie a kilometre or two off the real river in places: Korneuburg, north-east
// of the Danube, lay on its south-west bank with Klosterneuburg. From each town's field, the fields
// reachable without crossing the river (or water) within a few fields hold a place on the town's
// own bank and none across the river.
TEST_F(WorldWater, TownsLieOnTheirOwnBank) {
    struct Town {
        const char* name;
        const char* river;
        Point geography;
        Point sameBank;
        Point otherBank;
    };
    const Town towns[] = {
        {"Korneuburg", "Donau", {16.333, 48.35}, {16.40, 48.42}, {16.30, 48.27}},
        {"Klosterneuburg", "Donau", {16.325, 48.305}, {16.30, 48.27}, {16.40, 48.42}},
        {"Stockerau", "Donau", {16.217, 48.383}, {16.25, 48.45}, {16.20, 48.30}},
        {"Bratislava", "Donau", {17.107, 48.148}, {17.10, 48.20}, {17.12, 48.09}},
        {"London", "Themse", {-0.126, 51.509}, {-0.13, 51.56}, {-0.10, 51.45}},
        {"Koeln", "Rhein", {6.95, 50.933}, {6.88, 50.93}, {7.05, 50.93}},
        {"Muenchen", "Isar", {11.575, 48.137}, {11.50, 48.14}, {11.65, 48.14}},
        {"Turin", "Po", {7.687, 45.070}, {7.62, 45.07}, {7.75, 45.06}},
    };
    constexpr int radius = 5;
    for (const Town& town : towns) {
        const Hex start = map_->hexAtGeography(town.geography);
        std::set<std::pair<int, int>> seen{{map_->column(start), start.r}};
        std::vector<Hex> frontier{start};
        while (!frontier.empty()) {
            const Hex at = frontier.back();
            frontier.pop_back();
            for (const Hex next : map_->adjacent(at)) {
                if (water(next) || named(at, next, town.river) || separation(*map_, next, start) > radius) continue;
                if (seen.insert({map_->column(next), next.r}).second) frontier.push_back(next);
            }
        }
        const auto reached = [&](Point p) {
            const Hex h = map_->hexAtGeography(p);
            return seen.count({map_->column(h), h.r}) > 0;
        };
        EXPECT_TRUE(reached(town.sameBank)) << town.name << " liegt nicht auf seinem Ufer: " << town.river;
        EXPECT_FALSE(reached(town.otherBank)) << town.name << " liegt am anderen Ufer: " << town.river;
    }
}

// The shoreline source draws some shores as long straight lines along a parallel: the front of
// the Ross Ice Shelf at 78.4 S ran along one row for 84 fields, a fjord of North Greenland at
// 82.19 N for 69. No shore follows one row for 30 fields or more, with water in one row and land
// in the row beside it all along.
TEST_F(WorldWater, NoShoreFollowsOneRowForLong) {
    constexpr int longest = 30;
    int found = 0;
    for (int row = 1; row < map_->height(); ++row) {
        for (const int landRow : {row, row - 1}) {
            const int waterRow = landRow == row ? row - 1 : row;
            int run = 0;
            for (int column = 0; column < map_->width(); ++column) {
                const bool shore = !water(map_->hexAt(column, landRow)) && water(map_->hexAt(column, waterRow));
                run = shore ? run + 1 : 0;
                if (run == longest && ++found <= 5) {
                    const Point where = map_->geography(map_->hexAt(column, landRow));
                    ADD_FAILURE() << "Kueste entlang einer Reihe bei " << where.x << "," << where.y;
                }
            }
        }
    }
    EXPECT_EQ(found, 0);
}

}  // namespace
}  // namespace zalvek
