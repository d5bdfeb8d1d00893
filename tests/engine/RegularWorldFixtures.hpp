#pragma once

#include "EdgePaths.hpp"
#include "Map.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// Small source worlds for the regular grid and checks of the grid rivers built from them.
namespace zalvek::testing {

// A compact world document of plain fields, with the given terrain rows where not empty.
inline nlohmann::json sourceWorld(int width, int height, std::vector<std::string> rows = {}) {
    if (rows.empty()) {
        rows.assign(height, "p" + std::to_string(width));
    }
    return {{"schema_version", 3}, {"width", width},   {"height", height},     {"name", "Quelle"},
            {"layout", "odd-r"},   {"wrap_horizontal", true}, {"kind", "world"},
            {"terrain_rows", rows}, {"river_edges", nlohmann::json::array()}};
}

// Adds river edges, folding each field into the stored columns as the file requires.
inline void addRivers(nlohmann::json& document, const std::vector<std::pair<Hex, Hex>>& edges,
                      bool bridge = false) {
    const int width = document["width"];
    const auto stored = [width](Hex h) {
        const int column = ((h.q + h.r / 2) % width + width) % width;
        return nlohmann::json{{"q", column - h.r / 2}, {"r", h.r}};
    };
    for (const auto& [a, b] : edges) {
        document["river_edges"].push_back({{"a", stored(a)}, {"b", stored(b)}, {"bridge", bridge}});
    }
}

inline Map load(const nlohmann::json& document) {
    std::istringstream input(document.dump());
    return Map::load(input);
}

// The two corners at which the edge between neighbours a and b ends, in world space of map.
inline std::pair<Point, Point> edgeEnds(const Map& map, Hex a, Hex b) {
    const Point pa = hexToWorld(a);
    Point pb = hexToWorld(b);
    pb.x += std::round((pa.x - pb.x) / map.period()) * map.period();
    const Point middle{(pa.x + pb.x) / 2, (pa.y + pb.y) / 2};
    const Point tangent{(pa.y - pb.y) / sqrt3 * 0.5, (pb.x - pa.x) / sqrt3 * 0.5};
    return {{middle.x - tangent.x, middle.y - tangent.y}, {middle.x + tangent.x, middle.y + tangent.y}};
}

// How the grid river edges hang together at their corners.
struct RiverShape {
    std::size_t components = 0;
    std::size_t ends = 0;      // corners where exactly one grid river edge ends
    std::size_t branches = 0;  // corners where three grid river edges meet
};

inline RiverShape riverShape(const Map& grid) {
    const double period = grid.period();
    const auto key = [period](Point p) {
        const double x = p.x - std::floor(p.x / period) * period;
        long long qx = std::llround(x * 64);
        if (qx == std::llround(period * 64)) {
            qx = 0;
        }
        return std::pair{qx, std::llround(p.y * 64)};
    };
    std::map<std::pair<long long, long long>, std::size_t> corner;
    std::vector<std::size_t> parent;
    std::vector<int> degree;
    const auto id = [&](Point p) {
        const auto [found, added] = corner.emplace(key(p), corner.size());
        if (added) {
            parent.push_back(parent.size());
            degree.push_back(0);
        }
        ++degree[found->second];
        return found->second;
    };
    const auto root = [&parent](std::size_t i) {
        while (parent[i] != i) {
            i = parent[i] = parent[parent[i]];
        }
        return i;
    };
    for (const RiverEdge& edge : grid.rivers()) {
        const auto [start, end] = edgeEnds(grid, edge.a, edge.b);
        const std::size_t u = id(start);
        const std::size_t v = id(end);
        parent[root(u)] = root(v);
    }
    RiverShape shape;
    for (std::size_t i = 0; i < parent.size(); ++i) {
        shape.components += root(i) == i;
        shape.ends += degree[i] == 1;
        shape.branches += degree[i] == 3;
    }
    return shape;
}

}  // namespace zalvek::testing
