// Queries of the country grid: owners of fields, territory rows, border outlines and holes.

#include "CountryGrid.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace zalvek {

namespace {

// Axial offsets of the six neighbours, in neighbor order.
constexpr std::array<std::array<int, 2>, 6> delta = {{{1, 0}, {1, -1}, {0, -1}, {-1, 0}, {-1, 1}, {0, 1}}};

// Corners lie on a grid of sqrt3 / 2 by 1 / 2, so equal corners get equal keys.
std::uint64_t cornerKey(Point p) {
    const auto x = static_cast<std::uint64_t>(std::llround(p.x * 2.0 / sqrt3));
    const auto y = static_cast<std::uint32_t>(std::llround(p.y * 2.0));
    return (x << 32) ^ y;
}

}  // namespace

std::uint16_t CountryGrid::cell(int column, int row) const {
    if (column < 0 || column >= width_ || row < 0 || row >= height_) {
        return noOwner;
    }
    return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) +
                  static_cast<std::size_t>(column)];
}

std::optional<std::size_t> CountryGrid::cellIndex(const Map& map, Hex h) const {
    if (!fits(map)) {
        return std::nullopt;
    }
    const std::optional<Hex> field = map.canonical(h);
    if (!field) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(field->r) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(map.column(*field));
}

std::optional<std::size_t> CountryGrid::owner(const Map& map, Hex h) const {
    const std::optional<std::size_t> index = cellIndex(map, h);
    if (!index || (cells_[*index] & ownerMask) == noOwner) {
        return std::nullopt;
    }
    return cells_[*index] & ownerMask;
}

std::optional<std::size_t> CountryGrid::territory(const Map& map, Hex h) const {
    const std::optional<std::size_t> index = cellIndex(map, h);
    if (!index || !inTerritory(cells_[*index])) {
        return std::nullopt;
    }
    return cells_[*index];
}

std::optional<std::array<int, 2>> CountryGrid::rows(std::size_t country) const {
    if (country >= rows_.size() || rows_[country][1] < 0) {
        return std::nullopt;
    }
    return rows_[country];
}

std::array<int, 6> CountryGrid::adjacentCells(int column, int row) const {
    std::array<int, 6> result;
    for (std::size_t i = 0; i < delta.size(); ++i) {
        const int r = row + delta[i][1];
        if (r < 0 || r >= height_) {
            result[i] = -1;
            continue;
        }
        const int c = ((column + delta[i][0] + r / 2 - row / 2) % width_ + width_) % width_;
        result[i] = r * width_ + c;
    }
    return result;
}

std::vector<std::array<Point, 2>> CountryGrid::outline(const Map& map, std::size_t country) const {
    std::vector<std::array<Point, 2>> edges;
    const std::optional<std::array<int, 2>> range = rows(country);
    if (!fits(map) || !range) {
        return edges;
    }
    for (int row = (*range)[0]; row <= (*range)[1]; ++row) {
        for (int column = 0; column < width_; ++column) {
            if (cell(column, row) != country) {
                continue;
            }
            const std::array<int, 6> neighbours = adjacentCells(column, row);
            std::optional<std::array<Point, 6>> points;
            for (int i = 0; i < 6; ++i) {
                const int n = neighbours[i];
                if (n >= 0 && cells_[static_cast<std::size_t>(n)] == country) {
                    continue;
                }
                if (!points) {
                    points = corners({column - row / 2, row});
                }
                // The edge facing neighbour i, clockwise on screen.
                const int c = (7 - i) % 6;
                edges.push_back({(*points)[c], (*points)[(c + 1) % 6]});
            }
        }
    }
    return edges;
}

std::vector<std::vector<Point>> CountryGrid::outlineLines(const Map& map, std::size_t country,
                                                          std::size_t maximumPoints) const {
    const std::vector<std::array<Point, 2>> edges = outline(map, country);
    std::vector<std::vector<Point>> lines;
    if (edges.empty()) {
        return lines;
    }
    maximumPoints = std::max<std::size_t>(maximumPoints, 2);
    std::unordered_multimap<std::uint64_t, std::size_t> starts;
    std::unordered_map<std::uint64_t, std::size_t> incoming;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        starts.emplace(cornerKey(edges[i][0]), i);
        ++incoming[cornerKey(edges[i][1])];
    }
    std::vector<bool> used(edges.size(), false);
    const auto walk = [&](std::size_t i) {
        std::vector<Point> line{edges[i][0]};
        while (true) {
            used[i] = true;
            const Point end = edges[i][1];
            line.push_back(end);
            if (line.size() == maximumPoints) {
                lines.push_back(std::move(line));
                line = {end};
            }
            const auto [first, last] = starts.equal_range(cornerKey(end));
            const auto next = std::find_if(first, last, [&used](const auto& entry) { return !used[entry.second]; });
            if (next == last) {
                break;
            }
            i = next->second;
        }
        if (line.size() > 1) {
            lines.push_back(std::move(line));
        }
    };
    // Open chains first, from their free ends, then the closed loops.
    for (std::size_t i = 0; i < edges.size(); ++i) {
        if (!used[i] && !incoming.contains(cornerKey(edges[i][0]))) {
            walk(i);
        }
    }
    for (std::size_t i = 0; i < edges.size(); ++i) {
        if (!used[i]) {
            walk(i);
        }
    }
    return lines;
}

std::vector<CountryGrid::Hole> CountryGrid::holes(const Map& map) const {
    std::vector<Hole> result;
    if (!fits(map)) {
        return result;
    }
    std::vector<bool> seen(cells_.size(), false);
    std::vector<int> stack;
    for (std::size_t start = 0; start < cells_.size(); ++start) {
        if (seen[start] || inTerritory(cells_[start])) {
            continue;
        }
        seen[start] = true;
        stack.assign(1, static_cast<int>(start));
        std::size_t fields = 0;
        std::uint16_t around = noOwner;
        bool open = false;
        while (!stack.empty()) {
            const int index = stack.back();
            stack.pop_back();
            ++fields;
            for (const int n : adjacentCells(index % width_, index / width_)) {
                if (n < 0) {
                    open = true;
                } else if (inTerritory(cells_[n])) {
                    open = open || (around != noOwner && around != cells_[n]);
                    around = cells_[n];
                } else if (!seen[n]) {
                    seen[n] = true;
                    stack.push_back(n);
                }
            }
        }
        if (!open && around != noOwner) {
            const int row = static_cast<int>(start) / width_;
            const int column = static_cast<int>(start) % width_;
            result.push_back({around, {column - row / 2, row}, fields});
        }
    }
    return result;
}

}  // namespace zalvek
