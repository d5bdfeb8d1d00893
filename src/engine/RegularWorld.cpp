// The regular display grid of a world map: resampled terrain, re-placed cities, and the source
// rivers rebuilt along grid edges with links back to the source rivers each grid edge stands for.

#include "KeyTable.hpp"
#include "Map.hpp"
#include "PointMath.hpp"
#include "RiverGraph.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace zalvek {

namespace {

constexpr std::size_t noEdge = std::numeric_limits<std::size_t>::max();
constexpr std::int64_t maxGridCells = 64000000;
// Resampling fewer fields than this on a thread of its own costs more than it saves.
constexpr std::size_t fieldsPerThread = 1 << 15;
// Resampling threads take this many rows at a time.
constexpr std::size_t rowsPerTake = 16;
// The river search runs in rounds of this many rivers, whose finds wait in memory until they
// are filed, and gives a thread at least this many of them.
constexpr std::size_t riversPerRound = 1 << 13;
constexpr std::size_t riversPerThread = 1 << 8;

// The three forward edges of a field: east, south-east, south-west.
constexpr std::array<Hex, 3> forwardSteps = {{{1, 0}, {0, 1}, {-1, 1}}};

// Field centres are tested against river segments as if moved by this tiny offset. Source
// edges often pass exactly through grid centres or corners (on a grid as wide as its source
// both share the same columns), and a segment touching a centre line only at its end would
// otherwise count as crossing every line through that centre.
constexpr Point centreNudge{3.1e-7, 1.7e-7};

Hex operator+(Hex a, Hex b) { return {a.q + b.q, a.r + b.r}; }

bool intersects(Point a, Point b, Point c, Point d) {
    const Point u = b - a;
    const Point v = d - c;
    const Point w = c - a;
    const double den = cross(u, v);
    if (std::abs(den) < 1e-10) {
        return false;
    }
    const double t = cross(w, v) / den;
    const double s = cross(w, u) / den;
    return t >= -1e-9 && t <= 1.000000001 && s >= -1e-9 && s <= 1.000000001;
}

// The hexagon edge along which a source river runs, in source world space: the midpoint
// between the two field centres (b taken in the copy of the world nearest a) and the vector
// from the midpoint to one end of the edge.
struct EdgeLine {
    Point midpoint;
    Point tangent;
};

EdgeLine edgeLine(const RiverEdge& river, double period) {
    const Point a = hexToWorld(river.a);
    Point b = hexToWorld(river.b);
    b.x += std::round((a.x - b.x) / period) * period;
    return {0.5 * (a + b), {(a.y - b.y) / sqrt3 * 0.5, (b.x - a.x) / sqrt3 * 0.5}};
}

// One source river segment crossing the line between the centres of a candidate grid edge,
// relative to the centre of the candidate's `from` field. `crossed` tells whether its ends
// lie on different sides of that line rather than one merely touching it.
// The contributions of a candidate form a list through `next`, in the order they were found.
constexpr std::uint32_t endOfList = std::numeric_limits<std::uint32_t>::max();

struct Contribution {
    std::size_t source;
    Segment segment;
    bool crossed;
    std::uint32_t next;
};

// A contribution found for the grid edge from `from` to `to`, not yet filed under its candidate.
struct Found {
    Hex from;
    Hex to;
    Contribution contribution;
};

struct Candidate {
    Hex from;
    Hex to;
    std::uint32_t first;
    std::uint32_t last;
};

}  // namespace

class Map::GridBuilder {
public:
    GridBuilder(const Map& source, double ratio, unsigned threads)
        : source_(source), threads_(threads), grid_(header(source, ratio)), segments_(sourceSegments()),
          graph_(grid_.period(), segments_), candidateIndex_(source.rivers_.size() * 3),
          represented_(source.rivers_.size(), false) {}

    // The rivers need the water of a few grid fields only, which they work out from the source
    // themselves. So the grid edges near each source river are searched on every thread first,
    // then the calling thread makes the grid rivers from them while the other threads resample
    // the terrain, and joins the resampling once it is done.
    Map build() {
        // The city fields and the wet river vertices touch different data.
        runParts(std::min(threads_, 2u), [&](unsigned part, unsigned count) {
            if (part == 0) {
                findCityFields();
            }
            if (part == 1 || count == 1) {
                markWetVertices();
            }
        });
        collectCandidates();
        const auto rows = static_cast<std::size_t>(grid_.height_);
        const unsigned parts = threadsFor(grid_.tiles_.size(), fieldsPerThread, threads_);
        const std::array<std::vector<double>, 2> columns = projectedColumns();
        std::atomic<std::size_t> nextRows = 0;
        runParts(parts, [&](unsigned part, unsigned) {
            if (part == 0) {
                makeGridRivers();
            }
            // Rows are taken a few at a time by whichever thread is free, so the calling
            // thread takes its share of what is left once the rivers are made.
            for (;;) {
                const std::size_t first = nextRows.fetch_add(rowsPerTake);
                if (first >= rows) {
                    break;
                }
                resampleRows({first, std::min(rows, first + rowsPerTake)}, columns);
            }
        });
        placeCities();
        return std::move(grid_);
    }

private:
    // Validates the source and the ratio and sizes the grid: one column more than the source,
    // with hexagons that are regular once the source is shown stretched vertically by ratio.
    static Map header(const Map& source, double ratio) {
        if (!source.world_ || !std::isfinite(ratio) || ratio <= 0 || ratio > 10 ||
            source.sourceWidth_ != 0) {
            throw std::invalid_argument("Ungueltige Quelle fuer regelmaessiges Weltraster");
        }
        Map grid;
        const int width = std::min(source.width_ + 1, maxDimension);
        grid.sourceScaleX_ = static_cast<double>(source.width_) / width;
        grid.sourceScaleY_ = grid.sourceScaleX_ / ratio;
        const double height = std::ceil((source.height_ - 1) / grid.sourceScaleY_) + 1;
        if (height > maxDimension || width * height > maxGridCells) {
            throw std::invalid_argument("Regelmaessiges Weltraster zu gross");
        }
        grid.width_ = width;
        grid.height_ = static_cast<int>(height);
        grid.sourceWidth_ = source.width_;
        grid.sourceHeight_ = source.height_;
        grid.name_ = source.name_;
        grid.offsetRows_ = grid.wrapHorizontal_ = grid.world_ = true;
        grid.hasRoads_ = source.hasRoads_;
        grid.tiles_.resize(static_cast<std::size_t>(width) * grid.height_);
        return grid;
    }

    void makeGridRivers() {
        makeRivers();
        attachUnrepresented();
        storeLinks();
        placeBridges();
    }

    // The centres of a grid row share their y, and with it that part of the field search.
    HexRow sourceRow(int row) const { return HexRow(grid_.sourcePoint(hexToWorld(grid_.hexAt(0, row))).y); }

    // The tile of the source field under the centre of grid field (col, row), whose row search
    // is `search`.
    std::uint8_t sourceTile(const HexRow& search, int col, int row) const {
        return tileOfSource(search.at(grid_.sourcePoint(hexToWorld(grid_.hexAt(col, row))).x));
    }

    // The source x of every grid column, as the field search scales it, for even and odd rows:
    // the centre of field (col, row) lies at sqrt3 * (col + row % 2 / 2) exactly, so these are
    // the values every row computes, taken from a table instead of three multiplications.
    std::array<std::vector<double>, 2> projectedColumns() const {
        std::array<std::vector<double>, 2> columns;
        for (int parity = 0; parity < 2; ++parity) {
            columns[parity].reserve(static_cast<std::size_t>(grid_.width_));
            for (int col = 0; col < grid_.width_; ++col) {
                columns[parity].push_back(HexRow::projected(grid_.sourcePoint(hexToWorld(grid_.hexAt(col, parity))).x));
            }
        }
        return columns;
    }

    // The tile of source field s, its row kept on the source. This runs for every one of up to
    // 64 million grid fields, so the column is folded by hand: it lies within one column of the
    // source's range.
    std::uint8_t tileOfSource(Hex s) const {
        s.r = std::clamp(s.r, 0, source_.height_ - 1);
        const int sourceWidth = source_.width_;
        int column = source_.column(s);
        column += column < 0 ? sourceWidth : column >= sourceWidth ? -sourceWidth : 0;
        return source_.tiles_[static_cast<std::size_t>(s.r) * sourceWidth + column];
    }

    // Every grid field takes the tile of the source field under its centre; cities are placed
    // afterwards, so a sampled city keeps only its road and bridge. Rows are independent.
    void resampleRows(RowBlock rows, const std::array<std::vector<double>, 2>& columns) {
        for (std::size_t r = rows.first; r < rows.last; ++r) {
            const int row = static_cast<int>(r);
            std::uint8_t* tile = grid_.tiles_.data() + r * static_cast<std::size_t>(grid_.width_);
            const HexRow search = sourceRow(row);
            const double* projected = columns[r % 2].data();
            for (int col = 0; col < grid_.width_; ++col) {
                std::uint8_t byte = tileOfSource(search.atProjected(projected[col]));
                if ((byte & 0x0F) == static_cast<std::uint8_t>(Terrain::City)) {
                    byte &= 0x30;
                }
                *tile++ = byte;
            }
        }
    }

    // Each source city lands on the grid field under its centre; cities may merge there.
    void findCityFields() {
        const auto city = static_cast<std::uint8_t>(Terrain::City);
        for (int row = 0; row < source_.height_; ++row) {
            const std::uint8_t* tiles = source_.tiles_.data() + static_cast<std::size_t>(row) * source_.width_;
            for (int col = 0; col < source_.width_; ++col) {
                if ((tiles[col] & 0x0F) != city) {
                    continue;
                }
                const Hex s = source_.hexAt(col, row);
                const auto h = grid_.canonical(worldToHex(grid_.gridPoint(hexToWorld(s))));
                if (h) {
                    cityFields_.push_back(grid_.index(*h));
                }
            }
        }
        std::sort(cityFields_.begin(), cityFields_.end());
        cityFields_.erase(std::unique(cityFields_.begin(), cityFields_.end()), cityFields_.end());
    }

    void placeCities() {
        for (const std::size_t field : cityFields_) {
            grid_.tiles_[field] = static_cast<std::uint8_t>(Terrain::City);
        }
    }

    EdgeLine edgeLineOf(const RiverEdge& river) const { return edgeLine(river, source_.period()); }

    // The hexagon edge of every source river, in grid space.
    std::vector<Segment> sourceSegments() const {
        std::vector<Segment> segments;
        segments.reserve(source_.rivers_.size());
        for (const RiverEdge& river : source_.rivers_) {
            const EdgeLine line = edgeLineOf(river);
            segments.push_back({grid_.gridPoint(line.midpoint - line.tangent),
                                grid_.gridPoint(line.midpoint + line.tangent)});
        }
        return segments;
    }

    // A vertex touches water when a bank of the river or the third field meeting there is water.
    void markWetVertices() {
        for (const RiverEdge& river : source_.rivers_) {
            const EdgeLine line = edgeLineOf(river);
            const bool bankWet = source_.terrainAt(river.a) == Terrain::Water ||
                                 source_.terrainAt(river.b) == Terrain::Water;
            for (const double side : {-1.0, 1.0}) {
                const Point vertex = line.midpoint + side * line.tangent;
                const auto third = source_.canonical(worldToHex(3.0 * vertex - 2.0 * line.midpoint));
                if (bankWet || (third && source_.terrainAt(*third) == Terrain::Water)) {
                    graph_.markWet(grid_.gridPoint(vertex));
                }
            }
        }
    }

    // Whether grid field h will be water, told before the terrain is resampled.
    bool gridWater(Hex h) const {
        return (sourceTile(sourceRow(h.r), grid_.column(h), h.r) & 0x0F) == static_cast<std::uint8_t>(Terrain::Water) &&
               !std::binary_search(cityFields_.begin(), cityFields_.end(), grid_.index(h));
    }

    Candidate& candidate(Hex from, Hex to) {
        const auto [index, added] =
            candidateIndex_.tryEmplace(grid_.edgeKey(from, to), static_cast<std::uint32_t>(candidates_.size()));
        if (added) {
            candidates_.push_back({from, to, endOfList, endOfList});
        }
        return candidates_[*index];
    }

    // Every grid edge near a source segment whose centre line the segment meets. The rivers are
    // searched in rounds, each split over threads, and what a round found is filed in river
    // order, so candidates and their contributions come in the order of one thread.
    void collectCandidates() {
        candidates_.reserve(source_.rivers_.size() * 3);
        contributions_.reserve(source_.rivers_.size() * 4);
        const std::size_t count = source_.rivers_.size();
        std::vector<std::vector<Found>> found(std::max(threads_, 1u));
        for (std::size_t first = 0; first < count; first += riversPerRound) {
            const std::size_t last = std::min(count, first + riversPerRound);
            const unsigned parts = threadsFor(last - first, riversPerThread, threads_);
            runParts(parts, [&](unsigned part, unsigned partCount) {
                const RowBlock block = rowBlock(last - first, part, partCount);
                std::vector<Found>& mine = found[part];
                mine.clear();
                for (std::size_t i = first + block.first; i < first + block.last; ++i) {
                    searchAround(i, mine);
                }
            });
            for (unsigned part = 0; part < parts; ++part) {
                for (const Found& f : found[part]) {
                    contribute(candidate(f.from, f.to), f.contribution);
                }
            }
        }
    }

    // The grid edges near source river i that its segment meets, in search order. A segment at
    // a river mouth is doubled towards the water and searched wider, so the grid river reaches
    // the coast, but it never makes an edge touching grid water.
    void searchAround(std::size_t i, std::vector<Found>& found) const {
        const EdgeLine line = edgeLineOf(source_.rivers_[i]);
        Segment ends = segments_[i];
        const bool startMouth = graph_.mouth(ends.start);
        const bool prolonged = startMouth || graph_.mouth(ends.end);
        if (startMouth) {
            ends.start = 2.0 * ends.start - ends.end;
        } else if (prolonged) {
            ends.end = 2.0 * ends.end - ends.start;
        }
        const Hex center = worldToHex(grid_.gridPoint(line.midpoint));
        const int reach = prolonged ? 3 : 2;
        // A centre line of length sqrt3 can only meet the segment from a field whose centre
        // lies within sqrt3 of some point of it; the others are skipped unexamined.
        const Point middle = 0.5 * (ends.start + ends.end);
        const Point half = ends.end - middle;
        const double radius = sqrt3 + std::hypot(half.x, half.y) + 1e-6;
        for (int dr = -reach; dr <= reach; ++dr) {
            for (int dq = -reach; dq <= reach; ++dq) {
                const Hex raw = center + Hex{dq, dr};
                const Point offset = hexToWorld(raw) - middle;
                if (offset.x * offset.x + offset.y * offset.y <= radius * radius) {
                    searchFrom(i, raw, ends, prolonged, found);
                }
            }
        }
    }

    void searchFrom(std::size_t river, Hex raw, Segment ends, bool prolonged, std::vector<Found>& found) const {
        const auto from = grid_.canonical(raw);
        if (!from) {
            return;
        }
        const Point centre = hexToWorld(raw);
        const Point p = centre + centreNudge;
        for (const Hex step : forwardSteps) {
            const Hex next = raw + step;
            const Point q = hexToWorld(next) + centreNudge;
            const auto to = intersects(p, q, ends.start, ends.end) ? grid_.canonical(next) : std::nullopt;
            if (!to || (prolonged && (gridWater(*from) || gridWater(*to)))) {
                continue;
            }
            const Point line = q - p;
            const bool startLeft = cross(line, ends.start - p) >= 0;
            const bool endLeft = cross(line, ends.end - p) >= 0;
            found.push_back(
                {*from, *to, {river, {ends.start - centre, ends.end - centre}, startLeft != endLeft, endOfList}});
        }
    }

    // Appends the contribution unless its source river already contributes to the candidate.
    void contribute(Candidate& c, const Contribution& contribution) {
        for (std::uint32_t part = c.first; part != endOfList; part = contributions_[part].next) {
            if (contributions_[part].source == contribution.source) {
                return;
            }
        }
        const auto added = static_cast<std::uint32_t>(contributions_.size());
        contributions_.push_back(contribution);
        (c.first == endOfList ? c.first : contributions_[c.last].next) = added;
        c.last = added;
    }

    void link(std::size_t source, std::size_t target) {
        links_.push_back({source, target});
        represented_[source] = true;
    }

    // The links both ways, each list in the order its links were made.
    void storeLinks() {
        grid_.sourceRiverEdges_ = IndexLists(source_.rivers_.size(), links_);
        for (IndexLists::Link& link : links_) {
            std::swap(link.first, link.second);
        }
        grid_.riverSources_ = IndexLists(grid_.rivers_.size(), links_);
        links_ = {};
    }

    // A candidate becomes a grid river when a segment really crosses it, unless exactly two
    // segments cross it and they only form a corner that the edge clips.
    void makeRivers() {
        grid_.rivers_.reserve(candidates_.size());
        grid_.riverIndex_ = KeyTable<std::uint32_t>(candidates_.size());
        links_.reserve(candidates_.size() + source_.rivers_.size());
        std::vector<const Contribution*> crossed;
        for (const Candidate& c : candidates_) {
            crossed.clear();
            for (std::uint32_t part = c.first; part != endOfList; part = contributions_[part].next) {
                if (contributions_[part].crossed) {
                    crossed.push_back(&contributions_[part]);
                }
            }
            if (crossed.empty() ||
                (crossed.size() == 2 && graph_.toothOnly(hexToWorld(c.from), hexToWorld(c.to),
                                                         crossed[0]->segment, crossed[1]->segment))) {
                continue;
            }
            RiverEdge edge{c.from, c.to, 1, false, false};
            const std::size_t target = grid_.rivers_.size();
            for (const Contribution* part : crossed) {
                const RiverEdge& river = source_.rivers_[part->source];
                edge.widthClass = std::max(edge.widthClass, river.widthClass);
                edge.cityCrossing = edge.cityCrossing || river.cityCrossing;
                link(part->source, target);
            }
            grid_.riverIndex_.tryEmplace(grid_.edgeKey(c.from, c.to), static_cast<std::uint32_t>(target));
            grid_.rivers_.push_back(edge);
        }
    }

    // A source river that crosses no grid edge is attached to the nearest grid river whose
    // edge midpoint lies within 2 grid units, so hovering and bridges still find it.
    void attachUnrepresented() {
        for (std::size_t i = 0; i < source_.rivers_.size(); ++i) {
            if (represented_[i]) {
                continue;
            }
            const Point m = grid_.gridPoint(edgeLineOf(source_.rivers_[i]).midpoint);
            const Hex center = worldToHex(m);
            std::size_t best = noEdge;
            double bestDistance = 2.0;
            for (int dr = -2; dr <= 2; ++dr) {
                for (int dq = -2; dq <= 2; ++dq) {
                    const Hex raw = center + Hex{dq, dr};
                    const auto from = grid_.canonical(raw);
                    if (!from) {
                        continue;
                    }
                    for (const Hex step : forwardSteps) {
                        const Point middle = 0.5 * (hexToWorld(raw) + hexToWorld(raw + step));
                        const double d = std::hypot(middle.x - m.x, middle.y - m.y);
                        const auto to = d < bestDistance ? grid_.canonical(raw + step) : std::nullopt;
                        if (!to) {
                            continue;
                        }
                        if (const std::uint32_t* found = grid_.riverIndex_.find(grid_.edgeKey(*from, *to))) {
                            best = *found;
                            bestDistance = d;
                        }
                    }
                }
            }
            if (best != noEdge) {
                link(i, best);
                grid_.rivers_[best].cityCrossing =
                    grid_.rivers_[best].cityCrossing || source_.rivers_[i].cityCrossing;
            }
        }
    }

    // Each source river's bridge stands on the one grid edge nearest the source edge.
    void placeBridges() {
        const double period = grid_.period();
        grid_.bridgeEdge_.assign(source_.rivers_.size(), noEdge);
        for (std::size_t i = 0; i < source_.rivers_.size(); ++i) {
            const RiverEdge& river = source_.rivers_[i];
            const Point m = grid_.gridPoint(edgeLineOf(river).midpoint);
            double nearest = 1e30;
            for (const std::size_t target : grid_.sourceRiverEdges_[i]) {
                const RiverEdge& edge = grid_.rivers_[target];
                const Point p = hexToWorld(edge.a);
                Point q = hexToWorld(edge.b);
                q.x += std::round((p.x - q.x) / period) * period;
                double dx = (p.x + q.x) / 2 - m.x;
                dx -= std::round(dx / period) * period;
                const double d = std::hypot(dx, (p.y + q.y) / 2 - m.y);
                if (d < nearest) {
                    grid_.bridgeEdge_[i] = target;
                    nearest = d;
                }
            }
            if (grid_.bridgeEdge_[i] != noEdge && river.bridge) {
                grid_.rivers_[grid_.bridgeEdge_[i]].bridge = true;
            }
        }
    }

    const Map& source_;
    unsigned threads_;
    Map grid_;
    std::vector<Segment> segments_;
    RiverGraph graph_;
    std::vector<Candidate> candidates_;
    std::vector<Contribution> contributions_;
    KeyTable<std::uint32_t> candidateIndex_;
    // (source river, grid river) in the order they were linked, and which sources have one.
    std::vector<IndexLists::Link> links_;
    std::vector<bool> represented_;
    std::vector<std::size_t> cityFields_;  // sorted grid field indices
};

Map Map::regularWorld(const Map& source, double ratio, unsigned threads) {
    return GridBuilder(source, ratio, threads).build();
}

void Map::syncSourceBridge(const Map& source, std::size_t river) {
    if (river >= sourceRiverEdges_.size() || sourceRiverEdges_.size() != source.rivers_.size()) {
        throw std::invalid_argument("Flussquelle passt nicht zum Spielraster");
    }
    const std::size_t target = bridgeEdge_[river];
    if (target == noEdge) {
        return;
    }
    // The grid edge keeps a bridge while any source river whose bridge it carries has one.
    const std::span<const std::size_t> sources = riverSources_[target];
    const bool open = std::any_of(sources.begin(), sources.end(), [&](std::size_t s) {
        return bridgeEdge_[s] == target && source.bridgeBetween(source.rivers_[s].a, source.rivers_[s].b);
    });
    rivers_[target].bridge = open;
}

}  // namespace zalvek
