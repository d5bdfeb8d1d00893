#pragma once

#include "Hex.hpp"
#include "Map.hpp"
#include "UrbanAreas.hpp"
#include "WorldProjection.hpp"

#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

// Where city symbols sit: on an urban field of the city, or on the shore next to a position in
// the water.
namespace zalvek {

// For every urban centre the `City` field of its urban area nearest to its exact geographic
// position: the field that carries the city's symbol. A candidate lies within 2 fields of the
// centre's field, or 4 when that field is water (the built-up area then lies along the shore);
// equally near candidates go to the smaller storage key. Only a world map with an urban grid
// of its own size gets anchors.
inline std::vector<std::optional<Hex>> cityTileAnchors(const Map& map, const UrbanAreas& areas) {
    const std::vector<City>& centres = areas.cities();
    std::vector<std::optional<Hex>> anchors(centres.size());
    const int width = map.width();
    if (!map.isWorld() || areas.gridWidth() != width || areas.gridHeight() != map.height()) {
        return anchors;
    }
    constexpr int reach = 2;
    constexpr int shoreReach = 4;
    // Per centre: its field, how far a candidate may lie, and the best score and key so far.
    struct Search {
        Hex field;
        int reach = 0;
        double score = std::numeric_limits<double>::infinity();
        unsigned key = 0;
    };
    std::vector<std::optional<Search>> searches(centres.size());
    const double period = map.period();
    for (const auto& [key, owner] : areas.cells()) {
        if (owner < 0) {
            continue;
        }
        const int row = static_cast<int>(key / static_cast<unsigned>(width));
        const Hex candidate{static_cast<int>(key % static_cast<unsigned>(width)) - (map.offsetRows() ? row / 2 : 0),
                            row};
        if (map.at(candidate).terrain != Terrain::City) {
            continue;
        }
        const City& centre = centres[static_cast<std::size_t>(owner)];
        std::optional<Search>& search = searches[static_cast<std::size_t>(owner)];
        if (!search) {
            const Hex field = map.hexAtGeography(centre.geography);
            search = Search{field, map.at(field).terrain == Terrain::Water ? shoreReach : reach};
        }
        if (separation(map, candidate, search->field) > search->reach) {
            continue;
        }
        const Point at = hexToWorld(candidate);
        const Point exact = worldOfGeography(centre.geography, width, map.height());
        const double dx = std::remainder(at.x - exact.x, period);
        const double dy = at.y - exact.y;
        const double score = dx * dx + dy * dy;
        if (score < search->score || (score == search->score && key < search->key)) {
            search->score = score;
            search->key = key;
            anchors[static_cast<std::size_t>(owner)] = candidate;
        }
    }
    return anchors;
}

// Where a city whose position lies on a water field of the grid stands instead: the centre of
// the nearest land field within two fields, in the world units of the grid's source map. City
// fields count only when there is no other land; the first in scan order (dq outer, dr inner,
// both ascending) wins ties. Candidates are measured where they lie next to the position, also
// across the wrap. Land positions and positions without land nearby have none.
inline std::optional<Point> cityShorePoint(const Map& grid, Point world) {
    constexpr int reach = 2;
    constexpr double cityFieldPenalty = 1000000;
    const Hex centre = worldToHex(grid.gridPoint(world));
    const std::optional<Hex> field = grid.canonical(centre);
    if (!field || grid.at(*field).terrain != Terrain::Water) {
        return std::nullopt;
    }
    std::optional<Point> best;
    double bestScore = 0;
    for (int dq = -reach; dq <= reach; ++dq) {
        for (int dr = -reach; dr <= reach; ++dr) {
            const Hex near{centre.q + dq, centre.r + dr};
            const std::optional<Hex> c = grid.canonical(near);
            if (distance(centre, near) > reach || !c || grid.at(*c).terrain == Terrain::Water) {
                continue;
            }
            const Point at = grid.sourcePoint(hexToWorld(near));
            const double penalty = grid.at(*c).terrain == Terrain::City ? cityFieldPenalty : 0;
            const double score = std::hypot(at.x - world.x, at.y - world.y) + penalty;
            if (!best || score < bestScore) {
                best = at;
                bestScore = score;
            }
        }
    }
    return best;
}

}  // namespace zalvek
