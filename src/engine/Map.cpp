/*
 * Answers questions about the fields of a map: neighbours, extent, position on the globe, distance
 * across the wrap, and rivers with their bridges. Fields are axial coordinates, turned into
 * storage columns where the map's edges matter. River queries go through riverEdge, which finds an
 * edge by a key built from its two fields; setBridge is the one function here that changes the
 * map.
 */
#include "Map.hpp"

#include "WorldProjection.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace zalvek {

namespace {

// Indexed by the numeric value of Terrain, so the order must follow that enumeration.
constexpr std::array<std::string_view, terrainCount> terrainIds = {
    "plain", "forest", "hills", "mountain", "city", "water",
    "farmland", "wetland", "desert", "ice", "scrub",
};

}  // namespace

std::string_view terrainId(Terrain terrain) {
    const int value = static_cast<int>(terrain);
    if (value < 0 || value >= terrainCount) {
        throw std::invalid_argument("Unbekannte Gelaendeart");
    }
    return terrainIds[value];
}

// Only the first `count` entries of out are written; the rest keep their old contents. Rows never
// wrap, so fields in the top and bottom rows have fewer neighbours.
int Map::adjacent(Hex h, std::array<Hex, 6>& out) const {
    if (!contains(h)) {
        throwOutside();
    }
    // A neighbour's storage column lies at most one column off the map, so folding it back is a
    // single step rather than the general division of canonical().
    int count = 0;
    for (const Hex n : neighbors(h)) {
        if (n.r < 0 || n.r >= height_) {
            continue;
        }
        int c = column(n);
        if (c < 0 || c >= width_) {
            if (!wrapHorizontal_) {
                continue;
            }
            // Column -1 becomes width_ - 1, and column width_ becomes 0.
            c += c < 0 ? width_ : -width_;
        }
        const Hex field = hexAt(c, n.r);
        // Only a wrapping map one or two fields wide folds neighbours onto each other or onto h.
        if (width_ <= 2 &&
            (field == h || std::find(out.begin(), out.begin() + count, field) != out.begin() + count)) {
            continue;
        }
        out[count++] = field;
    }
    return count;
}

std::vector<Hex> Map::adjacent(Hex h) const {
    std::array<Hex, 6> fields;
    const int count = adjacent(h, fields);
    return {fields.begin(), fields.begin() + count};
}

Point Map::worldExtent() const {
    // A hexagon is sqrt3 wide and 2 high, and rows lie 1.5 apart. For 10 by 5 fields, offset rows
    // give 10.5 * sqrt3, since odd rows stand half a column further right; otherwise each row
    // shifts by another half column, giving 12 * sqrt3. The height is 8 in both cases.
    const double x = offsetRows_ ? (width_ - 1 + (height_ > 1 ? 0.5 : 0.0)) * sqrt3 + sqrt3
                                 : (width_ - 1 + (height_ - 1) * 0.5) * sqrt3 + sqrt3;
    return {x, (height_ - 1) * 1.5 + 2.0};
}

Point Map::geography(Hex h) const {
    if (!world_ || !contains(h)) {
        throw std::invalid_argument("Geokoordinaten nur fuer Weltkartenfelder");
    }
    // Without a source size the position follows from column and row directly; otherwise it goes
    // through the source map's world coordinates. hexAtGeography makes the same choice and must
    // stay its counterpart.
    if (sourceWidth_ == 0) {
        return {longitudeOfColumn(column(h) + (h.r % 2) * 0.5, width_), latitudeOfRow(h.r, height_)};
    }
    return geographyOfWorld(sourcePoint(hexToWorld(h)), sourceWidth_, sourceHeight_);
}

Hex Map::hexAtGeography(Point p) const {
    if (!world_ || !std::isfinite(p.x) || !std::isfinite(p.y) || p.y < -90.0 || p.y > 90.0) {
        throw std::invalid_argument("Ungueltige Geokoordinaten");
    }
    // Degrees east of the date line, in 0..360. fmod keeps the sign of its argument, so -190 gives
    // -10 first and then 350.
    double longitude = std::fmod(p.x + 180.0, 360.0);
    if (longitude < 0) {
        longitude += 360.0;
    }
    if (sourceWidth_ != 0) {
        const Point source{worldXEastOfDateLine(longitude, sourceWidth_), worldYOfLatitude(p.y, sourceHeight_)};
        Hex h = worldToHex(gridPoint(source));
        // The row must be on the map before canonical(), whose result is dereferenced unchecked.
        h.r = std::clamp(h.r, 0, height_ - 1);
        return *canonical(h);
    }
    const int row = std::clamp(static_cast<int>(rowsFromPole(p.y, height_)), 0, height_ - 1);
    const int col = static_cast<int>(std::round(columnEastOfDateLine(longitude, width_) - (row % 2) * 0.5));
    return *canonical(hexAt(col, row));
}

int separation(const Map& map, Hex a, Hex b) {
    // Tries b one map width to either side: on a map 100 wide, q 2 and 97 in one row are 95 apart
    // directly but 5 across the edge. Only one turn is tried, so q values further apart need
    // folding first.
    int best = distance(a, b);
    if (map.wraps()) {
        best = std::min({best, distance(a, {b.q - map.width(), b.r}), distance(a, {b.q + map.width(), b.r})});
    }
    return best;
}

void Map::throwOutside() {
    throw std::out_of_range("Hexfeld ausserhalb der Karte");
}

std::uint64_t Map::edgeKey(Hex a, Hex b) const {
    const std::uint64_t ia = index(a);
    const std::uint64_t ib = index(b);
    // The smaller index goes into the high half, so (3, 7) and (7, 3) share one key. Indices must
    // fit into 32 bits.
    return (std::min(ia, ib) << 32) | std::max(ia, ib);
}

const RiverEdge* Map::riverEdge(Hex a, Hex b) const {
    if (!contains(a) || !contains(b)) {
        return nullptr;
    }
    // The table holds positions in rivers_, so reordering rivers_ would make it point at the wrong
    // edges.
    const std::uint32_t* found = riverIndex_.find(edgeKey(a, b));
    return found == nullptr ? nullptr : &rivers_[*found];
}

RiverEdge* Map::findRiver(Hex a, Hex b) {
    return const_cast<RiverEdge*>(std::as_const(*this).riverEdge(a, b));
}

bool Map::bridgeBetween(Hex a, Hex b) const {
    const RiverEdge* edge = riverEdge(a, b);
    return edge != nullptr && edge->bridge;
}

bool Map::riverCrossingOpen(Hex a, Hex b) const {
    const RiverEdge* edge = riverEdge(a, b);
    // No river edge counts as open, also for fields that are not adjacent or lie off the map;
    // callers must check those themselves.
    return edge == nullptr || edge->bridge || edge->cityCrossing;
}

// Returns whether anything changed: building a second bridge or removing an absent one gives
// false. Water on either side prevents building but not removal.
bool Map::setBridge(Hex a, Hex b, bool built) {
    RiverEdge* edge = findRiver(a, b);
    if (edge == nullptr) {
        return false;
    }
    if (built) {
        if (edge->bridge || terrainAt(a) == Terrain::Water || terrainAt(b) == Terrain::Water) {
            return false;
        }
        edge->bridge = true;
        return true;
    }
    if (!edge->bridge) {
        return false;
    }
    edge->bridge = false;
    return true;
}

}  // namespace zalvek
