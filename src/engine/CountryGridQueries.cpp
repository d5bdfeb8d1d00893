// Queries of the country grid: owners of fields, territory rows, border outlines and holes.

#include "CountryGrid.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zalvek {

namespace {

// Axial offsets of the six neighbours, in neighbor order.
constexpr std::array<std::array<int, 2>, 6> delta = {{{1, 0}, {1, -1}, {0, -1}, {-1, 0}, {-1, 1}, {0, 1}}};

// Rows are scanned in chunks of this many cells: a chunk without the country, or one inside its
// territory, is passed over after a count of its cells, which the compiler does several at a time.
constexpr int scanChunk = 64;

// How many of the cells hold the value; the compiler turns this sum into vector instructions.
int countOf(const std::uint16_t* first, const std::uint16_t* last, std::uint16_t value) {
    int found = 0;
    for (; first != last; ++first) {
        found += *first == value ? 1 : 0;
    }
    return found;
}

constexpr std::size_t noEdge = SIZE_MAX;

// The neighbour of a field on one side (neighbor order) in a grid of the size, and whether its
// column wrapped around the grid's seam; nothing beyond the first or last row.
struct Neighbour {
    std::size_t cell;
    bool wrapped;
};

std::optional<Neighbour> neighbourOf(int width, int height, int column, int row, int side) {
    const auto s = static_cast<std::size_t>(side);
    const int r = row + delta[s][1];
    if (r < 0 || r >= height) {
        return std::nullopt;
    }
    // The neighbour lies at most two columns away, so only the grid's edge columns wrap.
    int c = column + delta[s][0] + r / 2 - row / 2;
    const bool wrapped = c < 0 || c >= width;
    if (wrapped) {
        c = (c % width + width) % width;
    }
    return Neighbour{static_cast<std::size_t>(r) * static_cast<std::size_t>(width) + static_cast<std::size_t>(c),
                     wrapped};
}

// On screen the side after side i clockwise around a field is (i + 5) % 6 and the side before
// it (i + 1) % 6. The edge facing side i runs from corner (7 - i) % 6 to the next corner.
int sideAfter(int side) { return (side + 5) % 6; }
int sideBefore(int side) { return (side + 1) % 6; }
int firstCorner(int side) { return (7 - side) % 6; }

}  // namespace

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
    for (int i = 0; i < 6; ++i) {
        const std::optional<Neighbour> n = neighbourOf(width_, height_, column, row, i);
        result[static_cast<std::size_t>(i)] = n ? static_cast<int>(n->cell) : -1;
    }
    return result;
}

std::vector<CountryGrid::BorderEdge> CountryGrid::borderEdges(std::size_t country) const {
    std::vector<BorderEdge> edges;
    const std::optional<std::array<int, 2>> range = rows(country);
    if (!range) {
        return edges;
    }
    const auto value = static_cast<std::uint16_t>(country);
    const auto stride = static_cast<std::size_t>(width_);
    for (int row = (*range)[0]; row <= (*range)[1]; ++row) {
        const std::size_t first = static_cast<std::size_t>(row) * stride;
        const std::uint16_t* line = cells_.data() + first;
        // Away from the grid's edges the neighbours above and below lie in columns
        // column + shift and column + shift + 1 (odd-r rows).
        const bool inner = row > 0 && row + 1 < height_;
        const int shift = row % 2 == 1 ? 0 : -1;
        for (int column = 0; column < width_; ++column) {
            if (column % scanChunk == 0) {
                const int end = std::min(column + scanChunk, width_);
                const int found = countOf(line + column, line + end, value);
                // A chunk without the country, or inside its territory with every neighbour
                // the country's, has no border edge.
                const bool inside = found == scanChunk && inner && column > 0 && end < width_ &&
                                    line[column - 1] == value && line[end] == value &&
                                    countOf(line - stride + column + shift, line - stride + end + shift + 1, value) ==
                                        scanChunk + 1 &&
                                    countOf(line + stride + column + shift, line + stride + end + shift + 1, value) ==
                                        scanChunk + 1;
                if (found == 0 || inside) {
                    column = end - 1;
                    continue;
                }
            }
            if (line[column] != value) {
                continue;
            }
            if (inner && column > 0 && column + 1 < width_) {
                const std::uint16_t* above = line - stride + column + shift;
                const std::uint16_t* below = line + stride + column + shift;
                if (line[column - 1] == value && line[column + 1] == value && above[0] == value &&
                    above[1] == value && below[0] == value && below[1] == value) {
                    continue;  // inside the territory: no border edge
                }
            }
            const std::array<int, 6> neighbours = adjacentCells(column, row);
            for (int i = 0; i < 6; ++i) {
                const int n = neighbours[static_cast<std::size_t>(i)];
                if (n < 0 || cells_[static_cast<std::size_t>(n)] != value) {
                    edges.push_back({first + static_cast<std::size_t>(column), i});
                }
            }
        }
    }
    return edges;
}

std::array<Point, 2> CountryGrid::edgePoints(const BorderEdge& edge) const {
    const int row = static_cast<int>(edge.cell / static_cast<std::size_t>(width_));
    const int column = static_cast<int>(edge.cell % static_cast<std::size_t>(width_));
    const std::array<Point, 6> points = corners({column - row / 2, row});
    const int c = firstCorner(edge.side);
    return {points[static_cast<std::size_t>(c)], points[static_cast<std::size_t>((c + 1) % 6)]};
}

std::vector<std::array<Point, 2>> CountryGrid::outline(const Map& map, std::size_t country) const {
    std::vector<std::array<Point, 2>> edges;
    if (!fits(map)) {
        return edges;
    }
    for (const BorderEdge& edge : borderEdges(country)) {
        edges.push_back(edgePoints(edge));
    }
    return edges;
}

// The edges are chained where one ends and the next begins, as the corners' world positions
// show: around the end corner of the edge facing side i lie the field, that neighbour and the
// neighbour on the side after i. When that last one is not the country's, the chain goes on
// along the field's next side; when it is, along its own side facing the same neighbour, unless
// its column wrapped around the seam, where the world positions part and the chain ends.
std::vector<std::vector<Point>> CountryGrid::outlineLines(const Map& map, std::size_t country,
                                                          std::size_t maximumPoints) const {
    std::vector<std::vector<Point>> lines;
    if (!fits(map)) {
        return lines;
    }
    const std::vector<BorderEdge> edges = borderEdges(country);
    if (edges.empty()) {
        return lines;
    }
    maximumPoints = std::max<std::size_t>(maximumPoints, 2);
    const auto stride = static_cast<std::size_t>(width_);
    // The first edge of each row from the first row with edges on, and one past the last.
    const std::size_t firstRow = edges.front().cell / stride;
    std::vector<std::size_t> rowStarts;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        while (firstRow + rowStarts.size() <= edges[i].cell / stride) {
            rowStarts.push_back(i);
        }
    }
    rowStarts.push_back(edges.size());
    const auto find = [&](std::size_t cell, int side) {
        const std::size_t row = cell / stride - firstRow;
        if (cell / stride < firstRow || row + 1 >= rowStarts.size()) {
            return noEdge;
        }
        const auto first = edges.begin() + static_cast<std::ptrdiff_t>(rowStarts[row]);
        const auto last = edges.begin() + static_cast<std::ptrdiff_t>(rowStarts[row + 1]);
        const auto found =
            std::lower_bound(first, last, BorderEdge{cell, side}, [](const BorderEdge& a, const BorderEdge& b) {
                return a.cell != b.cell ? a.cell < b.cell : a.side < b.side;
            });
        return found != last && found->cell == cell && found->side == side
                   ? static_cast<std::size_t>(found - edges.begin())
                   : noEdge;
    };
    const auto value = static_cast<std::uint16_t>(country);
    // The country's neighbour of an edge's field, unless it lies beyond the rows or is another's.
    const auto sameCountry = [&](const BorderEdge& edge, int side) -> std::optional<Neighbour> {
        const std::optional<Neighbour> n = neighbourOf(width_, height_, static_cast<int>(edge.cell % stride),
                                                       static_cast<int>(edge.cell / stride), side);
        if (!n || cells_[n->cell] != value) {
            return std::nullopt;
        }
        return n;
    };
    const auto next = [&](std::size_t i) {
        const BorderEdge& edge = edges[i];
        const std::optional<Neighbour> beside = sameCountry(edge, sideAfter(edge.side));
        if (!beside) {
            return find(edge.cell, sideAfter(edge.side));
        }
        return beside->wrapped ? noEdge : find(beside->cell, sideBefore(edge.side));
    };
    // An edge begins a chain when no edge ends at its first corner: the neighbour on the side
    // before it is the country's, across the seam.
    const auto opensChain = [&](std::size_t i) {
        const std::optional<Neighbour> before = sameCountry(edges[i], sideBefore(edges[i].side));
        return before && before->wrapped;
    };
    std::vector<bool> used(edges.size(), false);
    const auto walk = [&](std::size_t i) {
        std::vector<Point> line{edgePoints(edges[i])[0]};
        while (true) {
            used[i] = true;
            const Point end = edgePoints(edges[i])[1];
            line.push_back(end);
            if (line.size() == maximumPoints) {
                lines.push_back(std::move(line));
                line = {end};
            }
            i = next(i);
            if (i == noEdge || used[i]) {
                break;
            }
        }
        if (line.size() > 1) {
            lines.push_back(std::move(line));
        }
    };
    // Open chains first, from their free ends, then the closed loops.
    for (std::size_t i = 0; i < edges.size(); ++i) {
        if (!used[i] && opensChain(i)) {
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
