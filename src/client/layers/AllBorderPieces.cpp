// The border lines of every country: the edges between fields of two countries' territories,
// found row by row on threads, and chained head to tail into pieces.

#include "layers/AllBordersLayer.hpp"

#include "Countries.hpp"
#include "CountryGrid.hpp"
#include "Map.hpp"
#include "WorkerThreads.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace zalvek {

namespace {

// Pieces hold at most this many points, so that culling per piece leaves little off-screen
// geometry.
constexpr std::size_t piecePoints = 256;
// Below this many rows per thread, scanning them is not worth another thread.
constexpr std::size_t rowsPerThread = 64;
// The neighbours east, south-east and south-west: each edge between two fields is seen once.
constexpr std::array<int, 3> forwardSides{0, 5, 4};

struct Edge {
    Point a;
    Point b;
};

// The edge between two neighbouring fields: halfway between their centres, across the line
// joining them.
Edge edgeBetween(Hex field, Hex other) {
    const Point centre = hexToWorld(field);
    const Point beyond = hexToWorld(other);
    const Point middle{(centre.x + beyond.x) / 2, (centre.y + beyond.y) / 2};
    const double length = std::hypot(beyond.x - centre.x, beyond.y - centre.y);
    const Point along{-(beyond.y - centre.y) / length * 0.5, (beyond.x - centre.x) / length * 0.5};
    return {{middle.x - along.x, middle.y - along.y}, {middle.x + along.x, middle.y + along.y}};
}

// The territory fields whose centre lies in a disputed area, by cell index (row * width +
// column), with the index of the first such area.
std::unordered_map<std::size_t, std::size_t> disputedFields(const Map& map, const CountryGrid& grid,
                                                            const std::vector<Country>& areas) {
    std::unordered_map<std::size_t, std::size_t> fields;
    const int width = grid.width();
    for (std::size_t i = 0; i < areas.size(); ++i) {
        for (const CountryPolygon& polygon : areas[i].polygons) {
            const Hex first = map.hexAtGeography({polygon.minimum.x, polygon.maximum.y});
            const Hex last = map.hexAtGeography({polygon.maximum.x, polygon.minimum.y});
            for (int row = std::max(first.r - 1, 0); row <= std::min(last.r + 1, grid.height() - 1); ++row) {
                for (int c = map.column(first) - 1; c <= map.column(last) + 1; ++c) {
                    const int column = ((c % width) + width) % width;
                    const Point centre = map.geography(map.hexAt(column, row));
                    if (inTerritory(grid.cell(column, row)) && polygon.contains(centre)) {
                        fields.emplace(static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                                           static_cast<std::size_t>(column),
                                       i);
                    }
                }
            }
        }
    }
    return fields;
}

// The field corners lie on a lattice of half a field's width across and half a unit down.
std::uint64_t cornerKey(Point p) {
    constexpr double halfWidth = 0.8660254037844386;
    const auto column = static_cast<std::int64_t>(std::llround(p.x / halfWidth)) + (std::int64_t{1} << 30);
    const auto row = static_cast<std::int64_t>(std::llround(p.y * 2)) + (std::int64_t{1} << 30);
    return (static_cast<std::uint64_t>(column) << 32) | static_cast<std::uint64_t>(row);
}

// The edges chained into polylines: each walk follows unused edges from an edge's end, then
// from its start, so a line ends where three borders meet or a border stops.
std::vector<std::vector<Point>> chain(const std::vector<Edge>& edges) {
    std::vector<std::pair<std::uint64_t, std::uint32_t>> ends;  // corner key, edge * 2 + which end
    ends.reserve(edges.size() * 2);
    for (std::size_t i = 0; i < edges.size(); ++i) {
        ends.emplace_back(cornerKey(edges[i].a), static_cast<std::uint32_t>(i * 2));
        ends.emplace_back(cornerKey(edges[i].b), static_cast<std::uint32_t>(i * 2 + 1));
    }
    std::sort(ends.begin(), ends.end());
    std::vector<bool> used(edges.size(), false);
    // The far end of an unused edge at the corner, marking the edge used.
    const auto next = [&](Point corner) -> std::optional<Point> {
        const std::uint64_t key = cornerKey(corner);
        auto at = std::lower_bound(ends.begin(), ends.end(), std::pair<std::uint64_t, std::uint32_t>{key, 0});
        for (; at != ends.end() && at->first == key; ++at) {
            const std::size_t edge = at->second / 2;
            if (!used[edge]) {
                used[edge] = true;
                return at->second % 2 == 0 ? edges[edge].b : edges[edge].a;
            }
        }
        return std::nullopt;
    };
    std::vector<std::vector<Point>> lines;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        if (used[i]) {
            continue;
        }
        used[i] = true;
        std::vector<Point> forward{edges[i].a, edges[i].b};
        while (const std::optional<Point> p = next(forward.back())) {
            forward.push_back(*p);
        }
        std::vector<Point> backward;
        Point start = forward.front();
        while (const std::optional<Point> p = next(start)) {
            backward.push_back(*p);
            start = *p;
        }
        std::reverse(backward.begin(), backward.end());
        backward.insert(backward.end(), forward.begin(), forward.end());
        lines.push_back(std::move(backward));
    }
    return lines;
}

// The lines thinned to points at least `tolerance` apart in x or y (each keeps its ends) and cut
// into pieces of at most piecePoints points, each sharing its first point with the end of the
// one before.
void addPieces(std::vector<BorderPiece>& pieces, const std::vector<std::vector<Point>>& lines, bool dashed,
               double tolerance) {
    std::vector<Point> line;
    for (const std::vector<Point>& full : lines) {
        line.clear();
        for (std::size_t i = 0; i < full.size(); ++i) {
            const Point p = full[i];
            if (i == 0 || i + 1 == full.size() || std::abs(p.x - line.back().x) >= tolerance ||
                std::abs(p.y - line.back().y) >= tolerance) {
                line.push_back(p);
            }
        }
        for (std::size_t first = 0; first + 1 < line.size(); first += piecePoints - 1) {
            BorderPiece piece;
            piece.dashed = dashed;
            const std::size_t last = std::min(first + piecePoints, line.size());
            piece.points.assign(line.begin() + static_cast<std::ptrdiff_t>(first),
                                line.begin() + static_cast<std::ptrdiff_t>(last));
            piece.low = piece.high = piece.points.front();
            for (const Point& p : piece.points) {
                piece.low = {std::min(piece.low.x, p.x), std::min(piece.low.y, p.y)};
                piece.high = {std::max(piece.high.x, p.x), std::max(piece.high.y, p.y)};
            }
            pieces.push_back(std::move(piece));
        }
    }
}

}  // namespace

BorderLines allBorderLines(const Map& map, const CountryGrid& grid, const Countries& political) {
    const std::vector<Country>& countries = political.entries;
    BorderLines lines;
    if (grid.empty() || !map.isWorld() || map.width() != grid.width() || map.height() != grid.height()) {
        return lines;
    }
    const int width = grid.width();
    const int height = grid.height();
    const auto disputed = [&](std::uint16_t owner) {
        return owner < countries.size() && countries[owner].status == "disputed";
    };
    const std::unordered_map<std::size_t, std::size_t> inAreas = disputedFields(map, grid, political.disputedAreas);
    const auto cellOf = [&](int column, int row) {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column);
    };
    // The disputed area of a field, or none.
    const auto areaOf = [&](std::size_t cell) -> std::optional<std::size_t> {
        const auto found = inAreas.find(cell);
        return found == inAreas.end() ? std::nullopt : std::optional<std::size_t>(found->second);
    };
    const unsigned parts = threadsFor(static_cast<std::size_t>(height), rowsPerThread, workerCount());
    std::vector<std::array<std::vector<Edge>, 2>> found(parts);  // per part: solid, dashed
    runParts(parts, [&](unsigned part, unsigned count) {
        const RowBlock rows = rowBlock(static_cast<std::size_t>(height), part, count);
        for (int row = static_cast<int>(rows.first); row < static_cast<int>(rows.last); ++row) {
            for (int column = 0; column < width; ++column) {
                const std::uint16_t here = grid.cell(column, row);
                if (!inTerritory(here)) {
                    continue;
                }
                const Hex field = map.hexAt(column, row);
                const std::array<Hex, 6> around = neighbors(field);
                for (const int side : forwardSides) {
                    const Hex other = around[static_cast<std::size_t>(side)];
                    if (other.r >= height) {
                        continue;
                    }
                    const int otherColumn = ((map.column(other) % width) + width) % width;
                    const std::uint16_t there = grid.cell(otherColumn, other.r);
                    if (!inTerritory(there) || there == here) {
                        continue;
                    }
                    const bool dashed = disputed(here) || disputed(there) ||
                                        areaOf(cellOf(column, row)) != areaOf(cellOf(otherColumn, other.r));
                    found[part][dashed ? 1 : 0].push_back(edgeBetween(field, other));
                }
            }
        }
    });
    // Where a disputed area's edge runs through one country's territory, a dashed line; each edge
    // once, from the field outside any area or in the area of the lower index.
    for (const auto& [cell, area] : inAreas) {
        const int row = static_cast<int>(cell / static_cast<std::size_t>(width));
        const int column = static_cast<int>(cell % static_cast<std::size_t>(width));
        const Hex field = map.hexAt(column, row);
        for (const Hex& other : neighbors(field)) {
            if (other.r < 0 || other.r >= height) {
                continue;
            }
            const int otherColumn = ((map.column(other) % width) + width) % width;
            const std::optional<std::size_t> otherArea = areaOf(cellOf(otherColumn, other.r));
            if (grid.cell(otherColumn, other.r) == grid.cell(column, row) && (!otherArea || *otherArea > area)) {
                found[0][1].push_back(edgeBetween(field, other));
            }
        }
    }
    for (const int kind : {0, 1}) {
        std::vector<Edge> edges;
        for (const auto& part : found) {
            edges.insert(edges.end(), part[static_cast<std::size_t>(kind)].begin(),
                         part[static_cast<std::size_t>(kind)].end());
        }
        (kind == 0 ? lines.solid : lines.dashed) = chain(edges);
    }
    return lines;
}

std::vector<BorderPiece> borderPieces(const BorderLines& lines, double tolerance) {
    std::vector<BorderPiece> pieces;
    addPieces(pieces, lines.solid, false, tolerance);
    addPieces(pieces, lines.dashed, true, tolerance);
    return pieces;
}

}  // namespace zalvek
