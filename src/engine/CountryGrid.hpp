#pragma once

#include "Cities.hpp"
#include "Countries.hpp"
#include "Map.hpp"
#include "WaterTerritories.hpp"
#include "WorkerThreads.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zalvek {

// The political map rasterised onto the fields of a world map, so that the owner of a field and
// the borders of a country are array look-ups. Each field holds one 16-bit value: the owner in
// the low 15 bits (an index into Countries::entries, or noOwner) and the marine flag in bit 15
// for national sea water. Cells are stored row by row in storage columns.
class CountryGrid {
public:
    static constexpr std::uint16_t noOwner = 0x7FFF;
    static constexpr std::uint16_t ownerMask = 0x7FFF;
    static constexpr std::uint16_t marineFlag = 0x8000;

    struct Statistics {
        std::size_t polygonFields = 0;
        std::size_t waterFields = 0;
        std::size_t landFields = 0;
        std::size_t marineFields = 0;
        std::size_t settlementFields = 0;
        std::size_t enclosedComponents = 0;
        std::size_t enclosedFields = 0;
        std::size_t openComponents = 0;
        std::size_t openFields = 0;
        double polygonMilliseconds = 0;
        double waterMilliseconds = 0;
        double enclosedMilliseconds = 0;
    };

    // An enclosed component of non-territory fields that a single country surrounds.
    struct Hole {
        std::size_t country = 0;
        Hex first;  // its first field in row-major order
        std::size_t fields = 0;
    };

    // Precedence: country polygons (earlier countries first), then water territories, then the
    // fields of settlements, then enclosed gaps given to the one country around them.
    // Throws std::invalid_argument for a map that is not an odd-r world map, for more than
    // 32766 countries and for water territories of another size. The polygons are filled on
    // up to `threads` threads; the grid is the same for any count.
    static CountryGrid build(const Map& map, const Countries& countries,
                             const WaterTerritories* water, std::span<const City> settlements,
                             unsigned threads = workerCount());

    bool empty() const { return cells_.empty(); }
    int width() const { return width_; }
    int height() const { return height_; }
    // The raw cell value; noOwner outside the grid. Inline, as whole-grid scans read every cell.
    std::uint16_t cell(int column, int row) const {
        if (column < 0 || column >= width_ || row < 0 || row >= height_) {
            return noOwner;
        }
        return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) +
                      static_cast<std::size_t>(column)];
    }
    const Statistics& statistics() const { return statistics_; }

    // Queries about a field of map; a map of another size, or an empty grid, answers nothing.
    std::optional<std::size_t> owner(const Map& map, Hex h) const;  // marine fields included
    std::optional<std::size_t> territory(const Map& map, Hex h) const;  // marine fields excluded
    // First and last row with territory of the country.
    std::optional<std::array<int, 2>> rows(std::size_t country) const;
    // Border edges of the country's territory in world coordinates, each clockwise around its
    // field on screen, so that the edges of one border run head to tail.
    std::vector<std::array<Point, 2>> outline(const Map& map, std::size_t country) const;
    // The border edges chained into polylines of at most maximumPoints points (at least 2).
    std::vector<std::vector<Point>> outlineLines(const Map& map, std::size_t country,
                                                 std::size_t maximumPoints) const;
    // A diagnostic by flood fill: after a build it finds nothing, since the build fills them.
    std::vector<Hole> holes(const Map& map) const;

private:
    class Builder;

    bool fits(const Map& map) const {
        return !empty() && map.width() == width_ && map.height() == height_;
    }
    std::optional<std::size_t> cellIndex(const Map& map, Hex h) const;
    // A border edge of a country: its field's cell and the side (neighbor order) it faces.
    struct BorderEdge {
        std::size_t cell;
        int side;
    };
    // The country's border edges, field by field in row-major order and by side within a field.
    std::vector<BorderEdge> borderEdges(std::size_t country) const;
    // The edge's ends in world coordinates, clockwise around its field on screen.
    std::array<Point, 2> edgePoints(const BorderEdge& edge) const;
    // The six neighbour indices of a field in neighbor order, -1 beyond the first or last row.
    // World maps always wrap, so columns wrap around.
    std::array<int, 6> adjacentCells(int column, int row) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint16_t> cells_;
    std::vector<std::array<int, 2>> rows_;
    Statistics statistics_;
};

// A field is territory of its owner when it has one and is not marine.
inline bool inTerritory(std::uint16_t value) { return value < CountryGrid::noOwner; }

}  // namespace zalvek
