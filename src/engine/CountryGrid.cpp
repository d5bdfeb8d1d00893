// Building the country grid: a scanline fill of the country polygons, the water territory
// spans, the settlements, and a run-based union-find pass that fills enclosed gaps.

#include "CountryGrid.hpp"
#include "WorkerThreads.hpp"
#include "WorldProjection.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>
#include <stdexcept>

namespace zalvek {

namespace {

constexpr std::size_t maxCountries = 32766;

// The crossing of a polygon edge with the scan line of a row.
struct Crossing {
    int row;
    double x;

    friend bool operator<(const Crossing& a, const Crossing& b) {
        return a.row != b.row ? a.row < b.row : a.x < b.x;
    }
};

// Rows first .. last - 1 of the grid.
struct RowRange {
    int first;
    int last;
};

// Polygon bands of fewer rows than this are not worth a thread of their own.
constexpr std::size_t rowsPerThread = 8;

// A maximal run [start, end) of non-territory fields in one row.
struct Run {
    int row;
    int start;
    int end;
};

// Union-find over run indices; every root is the smallest index of its component.
class Components {
public:
    explicit Components(std::size_t count) : parent_(count) {
        std::iota(parent_.begin(), parent_.end(), 0u);
    }

    std::uint32_t find(std::uint32_t x) {
        while (parent_[x] != x) {
            parent_[x] = parent_[parent_[x]];
            x = parent_[x];
        }
        return x;
    }

    void unite(std::uint32_t a, std::uint32_t b) {
        a = find(a);
        b = find(b);
        if (a < b) {
            parent_[b] = a;
        } else if (b < a) {
            parent_[a] = b;
        }
    }

private:
    std::vector<std::uint32_t> parent_;
};

class Stopwatch {
public:
    // Milliseconds since the previous lap.
    double lap() {
        const auto now = std::chrono::steady_clock::now();
        const double milliseconds = std::chrono::duration<double, std::milli>(now - last_).count();
        last_ = now;
        return milliseconds;
    }

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

}  // namespace

class CountryGrid::Builder {
public:
    Builder(const Map& map, CountryGrid& grid) : map_(map), grid_(grid), cells_(grid.cells_) {
        const int height = map.height();
        latitudes_.resize(static_cast<std::size_t>(height));
        for (int row = 0; row < height; ++row) {
            latitudes_[row] = map.geography(map.hexAt(0, row)).y;
        }
        latitudeStep_ = height > 1 ? (latitudes_.front() - latitudes_.back()) / (height - 1) : 1.0;
    }

    // Bands of rows are filled on threads at once. Each band takes every polygon in file order
    // and only the crossings of its own rows, so every row is filled as with one thread.
    void fillPolygons(const Countries& countries, unsigned threads) {
        const auto rows = static_cast<std::size_t>(map_.height());
        const unsigned parts = threadsFor(rows, rowsPerThread, threads);
        std::vector<std::size_t> filled(parts, 0);
        runParts(parts, [&](unsigned part, unsigned count) {
            const RowBlock block = rowBlock(rows, part, count);
            const RowRange band{static_cast<int>(block.first), static_cast<int>(block.last)};
            std::vector<Crossing> crossings;
            for (std::size_t country = 0; country < countries.entries.size(); ++country) {
                for (const CountryPolygon& polygon : countries.entries[country].polygons) {
                    crossings.clear();
                    for (const std::vector<Point>& ring : polygon.rings) {
                        for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
                            addCrossings(ring[j], ring[i], band, crossings);
                        }
                    }
                    std::sort(crossings.begin(), crossings.end());
                    filled[part] += fillPairs(crossings, static_cast<std::uint16_t>(country));
                }
            }
        });
        for (const std::size_t fields : filled) {
            grid_.statistics_.polygonFields += fields;
        }
    }

    // Water territories made for another map, or for another country list, are refused: their
    // owners would name fields wrongly or countries that do not exist.
    void fillWater(const WaterTerritories& water, std::size_t countryCount) {
        const char* const mismatch = "Gewaesser-Laender passen nicht zum Laenderraster";
        if (water.width() != map_.width() || water.height() != map_.height()) {
            throw std::invalid_argument(mismatch);
        }
        const auto owner = [countryCount, mismatch](const WaterTerritories::Span& span) {
            if (span.owner >= countryCount) {
                throw std::invalid_argument(mismatch);
            }
            return static_cast<std::uint16_t>(span.owner);
        };
        Statistics& statistics = grid_.statistics_;
        // assignedRow[column] is the last row in which the water layer assigned that column.
        std::vector<int> assignedRow(static_cast<std::size_t>(map_.width()), -1);
        for (int row = 0; row < map_.height(); ++row) {
            bool assigned = false;
            for (const WaterTerritories::Span& span : water.waterSpans(row)) {
                const std::uint16_t country = owner(span);
                for (int column = span.start; column < span.end; ++column) {
                    std::uint16_t& cell = cells_[index(column, row)];
                    if (cell == noOwner && isWater(column, row)) {
                        cell = country;
                        assignedRow[column] = row;
                        assigned = true;
                        ++statistics.waterFields;
                    }
                }
            }
            if (assigned) {
                for (const WaterTerritories::Span& span : water.marineSpans(row)) {
                    for (int column = span.start; column < span.end; ++column) {
                        if (assignedRow[column] == row) {
                            cells_[index(column, row)] |= marineFlag;
                            --statistics.waterFields;
                            ++statistics.marineFields;
                        }
                    }
                }
            }
            for (const WaterTerritories::Span& span : water.landSpans(row)) {
                const std::uint16_t country = owner(span);
                for (int column = span.start; column < span.end; ++column) {
                    std::uint16_t& cell = cells_[index(column, row)];
                    if (cell == noOwner && !isWater(column, row)) {
                        cell = country;
                        ++statistics.landFields;
                    }
                }
            }
        }
    }

    // A settlement's field belongs to the country around the settlement unless another country
    // already holds it as land. Only fields that can change need the polygon look-up.
    void fillSettlements(const Countries& countries, std::span<const City> settlements) {
        for (const City& city : settlements) {
            const Hex h = map_.hexAtGeography(city.geography);
            std::uint16_t& cell = cells_[index(map_.column(h), h.r)];
            if (inTerritory(cell)) {
                continue;
            }
            if (const std::optional<std::size_t> country = countries.at(city.geography)) {
                cell = static_cast<std::uint16_t>(*country);
                ++grid_.statistics_.settlementFields;
            }
        }
    }

    void fillEnclosed() {
        collectRuns();
        Components components(runs_.size());
        joinRuns(components);
        const std::vector<std::uint16_t> around = surroundingOwners(components);
        Statistics& statistics = grid_.statistics_;
        std::vector<std::size_t> fields(runs_.size(), 0);
        for (std::uint32_t i = 0; i < runs_.size(); ++i) {
            fields[components.find(i)] += static_cast<std::size_t>(runs_[i].end - runs_[i].start);
        }
        for (std::uint32_t i = 0; i < runs_.size(); ++i) {
            if (components.find(i) != i) {
                continue;
            }
            const bool enclosed = around[i] < noOwner;
            (enclosed ? statistics.enclosedComponents : statistics.openComponents) += 1;
            (enclosed ? statistics.enclosedFields : statistics.openFields) += fields[i];
        }
        for (std::uint32_t i = 0; i < runs_.size(); ++i) {
            const std::uint16_t owner = around[components.find(i)];
            if (owner < noOwner) {
                const Run& run = runs_[i];
                std::fill(cells_.begin() + static_cast<std::ptrdiff_t>(index(run.start, run.row)),
                          cells_.begin() + static_cast<std::ptrdiff_t>(index(run.end, run.row)), owner);
            }
        }
    }

    void findTerritoryRows(std::size_t countryCount) {
        grid_.rows_.assign(countryCount, {map_.height(), -1});
        for (int row = 0; row < map_.height(); ++row) {
            const std::uint16_t* line = &cells_[index(0, row)];
            for (int column = 0; column < map_.width(); ++column) {
                // A value equal to its left neighbour's has been seen in this row already.
                if (inTerritory(line[column]) && (column == 0 || line[column] != line[column - 1])) {
                    std::array<int, 2>& rows = grid_.rows_[line[column]];
                    rows[0] = std::min(rows[0], row);
                    rows[1] = std::max(rows[1], row);
                }
            }
        }
    }

private:
    // Marks the owner of a component whose neighbours do not agree, or that reaches beyond
    // the map; it stays open.
    static constexpr std::uint16_t conflicting = 0xFFFF;

    std::size_t index(int column, int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(map_.width()) +
               static_cast<std::size_t>(column);
    }

    bool isWater(int column, int row) const {
        return map_.at(map_.hexAt(column, row)).terrain == Terrain::Water;
    }

    int wrap(int column) const {
        const int width = map_.width();
        return column < 0 ? column + width : column >= width ? column - width : column;
    }

    // The first row whose scan latitude lies below y; scan latitudes fall from row to row and
    // are nearly evenly spaced, so an estimate needs at most a step or two of correction.
    int firstRowBelow(double y) const {
        const int height = map_.height();
        const double estimate = std::floor((latitudes_.front() - y) / latitudeStep_);
        int row = static_cast<int>(std::clamp(estimate, 0.0, static_cast<double>(height)));
        while (row > 0 && latitudes_[row - 1] < y) {
            --row;
        }
        while (row < height && !(latitudes_[row] < y)) {
            ++row;
        }
        return row;
    }

    // The scan lines of the rows of `band` with min(y) <= latitude < max(y) cross the edge
    // from a to b. Scan latitudes fall from row to row, so an edge wholly above or below the
    // band's latitudes is passed over without a row search.
    void addCrossings(Point a, Point b, RowRange band, std::vector<Crossing>& crossings) const {
        if (a.y == b.y || band.first >= band.last) {
            return;
        }
        const double top = std::max(a.y, b.y);
        const double bottom = std::min(a.y, b.y);
        if (!(latitudes_[band.last - 1] < top) || bottom > latitudes_[band.first]) {
            return;
        }
        const int first = std::max(firstRowBelow(top), band.first);
        const int end = std::min(firstRowBelow(bottom), band.last);
        for (int row = first; row < end; ++row) {
            const double latitude = latitudes_[row];
            crossings.push_back({row, a.x + (b.x - a.x) * (latitude - a.y) / (b.y - a.y)});
        }
    }

    // Consecutive crossings of a row pair up into the fields whose centre longitude lies in
    // [x0, x1); an odd last crossing is ignored. Returns how many fields it filled.
    std::size_t fillPairs(const std::vector<Crossing>& crossings, std::uint16_t country) {
        const int width = map_.width();
        std::size_t total = 0;
        for (std::size_t i = 0; i < crossings.size();) {
            const int row = crossings[i].row;
            std::size_t end = i;
            while (end < crossings.size() && crossings[end].row == row) {
                ++end;
            }
            const double shift = 0.5 * (row % 2);
            std::uint16_t* const line = &cells_[index(0, row)];
            std::size_t filled = 0;
            for (; i + 1 < end; i += 2) {
                const double x0 = crossings[i].x;
                const double x1 = crossings[i + 1].x;
                const int first = static_cast<int>(
                    std::max(0.0, std::ceil(columnEastOfDateLine(180.0 + x0, width) - shift)));
                const int last = static_cast<int>(std::min(
                    width - 1.0, std::ceil(columnEastOfDateLine(180.0 + x1, width) - shift) - 1.0));
                // Branch-free, so that the compiler can fill many fields per instruction.
                for (int column = first; column <= last; ++column) {
                    const bool free = line[column] == noOwner;
                    filled += free;
                    line[column] = free ? country : line[column];
                }
            }
            total += filled;
            i = end;
        }
        return total;
    }

    void collectRuns() {
        const int width = map_.width();
        rowStart_.resize(static_cast<std::size_t>(map_.height()) + 1);
        for (int row = 0; row < map_.height(); ++row) {
            rowStart_[row] = runs_.size();
            const std::uint16_t* line = &cells_[index(0, row)];
            for (int column = 0; column < width;) {
                if (inTerritory(line[column])) {
                    ++column;
                    continue;
                }
                const int start = column;
                while (column < width && !inTerritory(line[column])) {
                    ++column;
                }
                runs_.push_back({row, start, column});
            }
        }
        rowStart_.back() = runs_.size();
    }

    // The columns of the rows above and below that touch a run (odd-r layout).
    static std::array<int, 2> touchedColumns(const Run& run) {
        return run.row % 2 == 0 ? std::array<int, 2>{run.start - 1, run.end}
                                : std::array<int, 2>{run.start, run.end + 1};
    }

    void joinRuns(Components& components) const {
        const int width = map_.width();
        for (int row = 0; row < map_.height(); ++row) {
            const std::size_t first = rowStart_[row];
            const std::size_t last = rowStart_[row + 1];
            // Runs at both ends of a row meet across the date line.
            if (last - first >= 2 && runs_[first].start == 0 && runs_[last - 1].end == width) {
                components.unite(static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(last - 1));
            }
            if (row + 1 == map_.height()) {
                continue;
            }
            for (std::size_t i = first; i < last; ++i) {
                const auto [start, end] = touchedColumns(runs_[i]);
                uniteOverlapping(components, i, row + 1, start, end);
                if (start < 0) {
                    uniteOverlapping(components, i, row + 1, start + width, end + width);
                }
                if (end > width) {
                    uniteOverlapping(components, i, row + 1, start - width, end - width);
                }
            }
        }
    }

    // Unites run i with every run of the row that overlaps columns [start, end).
    void uniteOverlapping(Components& components, std::size_t i, int row, int start, int end) const {
        const auto rowEnd = runs_.begin() + static_cast<std::ptrdiff_t>(rowStart_[row + 1]);
        auto next = std::partition_point(runs_.begin() + static_cast<std::ptrdiff_t>(rowStart_[row]),
                                         rowEnd, [start](const Run& run) { return run.end <= start; });
        for (; next != rowEnd && next->start < end; ++next) {
            components.unite(static_cast<std::uint32_t>(i),
                             static_cast<std::uint32_t>(next - runs_.begin()));
        }
    }

    // Per component root: the one country whose territory touches it, noOwner when none does,
    // or conflicting.
    std::vector<std::uint16_t> surroundingOwners(Components& components) const {
        std::vector<std::uint16_t> around(runs_.size(), noOwner);
        for (std::uint32_t i = 0; i < runs_.size(); ++i) {
            std::uint16_t& owner = around[components.find(i)];
            if (owner == conflicting) {
                continue;
            }
            const auto note = [this, &owner](int column, int row) {
                const std::uint16_t value = cells_[index(wrap(column), row)];
                if (inTerritory(value) && owner != value) {
                    owner = owner == noOwner ? value : conflicting;
                }
            };
            const Run& run = runs_[i];
            note(run.start - 1, run.row);
            note(run.end, run.row);
            if (run.row == 0 || run.row + 1 == map_.height()) {
                owner = conflicting;
                continue;
            }
            const auto [start, end] = touchedColumns(run);
            for (const int row : {run.row - 1, run.row + 1}) {
                for (int column = start; column < end && owner != conflicting; ++column) {
                    note(column, row);
                }
            }
        }
        return around;
    }

    const Map& map_;
    CountryGrid& grid_;
    std::vector<std::uint16_t>& cells_;
    std::vector<double> latitudes_;
    double latitudeStep_ = 1.0;
    std::vector<Run> runs_;
    std::vector<std::size_t> rowStart_;
};

CountryGrid CountryGrid::build(const Map& map, const Countries& countries,
                               const WaterTerritories* water, std::span<const City> settlements,
                               unsigned threads) {
    if (!map.isWorld() || !map.offsetRows()) {
        throw std::invalid_argument("Laenderraster nur fuer Weltkarten");
    }
    if (countries.entries.size() > maxCountries) {
        throw std::invalid_argument("Zu viele Laender fuer das Laenderraster");
    }
    CountryGrid grid;
    grid.width_ = map.width();
    grid.height_ = map.height();
    grid.cells_.assign(static_cast<std::size_t>(map.width()) * static_cast<std::size_t>(map.height()),
                       noOwner);
    Stopwatch stopwatch;
    Builder builder(map, grid);
    builder.fillPolygons(countries, threads);
    grid.statistics_.polygonMilliseconds = stopwatch.lap();
    if (water != nullptr) {
        builder.fillWater(*water, countries.entries.size());
    }
    builder.fillSettlements(countries, settlements);
    grid.statistics_.waterMilliseconds = stopwatch.lap();
    builder.fillEnclosed();
    grid.statistics_.enclosedMilliseconds = stopwatch.lap();
    builder.findTerritoryRows(countries.entries.size());
    return grid;
}

}  // namespace zalvek
