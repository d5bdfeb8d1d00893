// Reading the map document: schema versions 1 to 3, with run-length rows for versions 2 and 3.

#include "DataFile.hpp"
#include "Map.hpp"
#include "SplitJsonParse.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace zalvek {

namespace {

using nlohmann::json;

// A letter's position is its terrain code, so the order must match the Terrain enum: 'w' is at
// index 5, which is Water. The index goes into the tile byte without translation.
constexpr std::string_view terrainAlphabet = "pfhmcwasdib";
// The index is a bit mask of the three forward edges, with east in bit 0: 'f' is 5, so it marks
// east and south-west, and 'a' marks none.
constexpr std::string_view directionAlphabet = "abcdefgh";
// Three edges of two bits each need 64 codes, one per character here. Digits are left out because
// they would run into the lengths that follow each code.
constexpr std::string_view widthAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!#$%&()*+,-.";

// Every integer of the document lies within -100000..100000; fractions are refused.
int integer(const json& value) {
    return static_cast<int>(requireInteger(value, -100000, 100000, "Ganzzahl im gueltigen Bereich erwartet"));
}

// Compares the text with each id from terrainId, so a terrain added to the enum is found once
// terrainCount covers it. The match is exact.
Terrain readTerrain(const std::string& id) {
    for (int t = 0; t < terrainCount; ++t) {
        if (terrainId(static_cast<Terrain>(t)) == id) {
            return static_cast<Terrain>(t);
        }
    }
    throw std::runtime_error("Unbekanntes Gelaende: " + id);
}

// Decodes one row string of code characters each followed by a run length and calls
// apply(column, length, code) for every run, left to right.
template <typename Apply>
void decodeRuns(std::string_view row, std::string_view alphabet, int width, Apply apply) {
    // Fields covered so far. It never exceeds width, because each run is checked against the space
    // left before it is added.
    int column = 0;
    const char* p = row.data();
    const char* const end = row.data() + row.size();
    while (p < end) {
        const std::size_t code = alphabet.find(*p);
        if (code == std::string_view::npos) {
            throw std::runtime_error("Unbekannter RLE-Code");
        }
        int length = 0;
        // from_chars stops at the first character that is not part of the number, which is the
        // next run's code. With width 10, "p4w6" gives the runs (0, 4, 0) and (4, 6, 5). A code at
        // the very end without a number is an error, and so is a number too large for int.
        const auto [next, error] = std::from_chars(p + 1, end, length);
        // Comparing with the space left, rather than adding length to column, cannot overflow even
        // for a huge length. Negative lengths parse as numbers, so they have to be refused here
        // along with zero.
        if (error != std::errc() || next == p + 1 || length <= 0 || length > width - column) {
            throw std::runtime_error("Ungueltige RLE-Laenge");
        }
        // Runs are applied before the row's total is known, so apply may already have changed the
        // map when a later run or the final check throws.
        apply(column, length, static_cast<int>(code));
        column += length;
        p = next;
    }
    // This catches short rows, including an empty string, which leaves column at 0. Longer rows
    // have already failed in the loop.
    if (column != width) {
        throw std::runtime_error("RLE-Reihe muss genau width Felder abdecken");
    }
}

// The three forward edges of a field: east, south-east, south-west.
constexpr std::array<Hex, 3> forwardSteps = {{{1, 0}, {0, 1}, {-1, 1}}};

}  // namespace

// Builds one Map from a parsed document. As a nested class it can write the private fields of Map
// directly. Use a reader once: read() moves the finished map out. It keeps only a reference to the
// document, which must outlive it.
class Map::Reader {
public:
    explicit Reader(const json& document) : document_(document) {}

    // The order of the steps matters. The header sets the size that all index calculations use,
    // the terrain must exist before bridges are checked for water, and the river edges must exist
    // before widths and bridges can be looked up.
    Map read() {
        version_ = integer(document_.at("schema_version"));
        if (version_ < 1 || version_ > 3) {
            throw std::runtime_error("Nicht unterstuetzte Karten-Schemaversion (erwartet: 1 bis 3)");
        }
        readHeader();
        if (version_ == 3) {
            readCompactTerrain();
        } else if (version_ == 2) {
            readLandSeaTerrain();
        } else {
            readTiles();
        }
        // The river_edges array is required in every version, even if it is empty. A version 3
        // document may add river_rows to it, but an edge named in both is refused as a duplicate.
        readRiverEdges();
        readEdgeRows({"river_rows", "Ungueltige Anzahl Flussreihen", directionAlphabet, 1,
                      "Flusskante ausserhalb der Karte"},
                     [this](Hex a, Hex b, int) { addRiver(a, b, 1, false); });
        // Edges from river_rows start with width class 1; this section then overwrites the class
        // of those it names.
        readEdgeRows({"river_width_rows", "Ungueltige Anzahl Flussbreitenreihen", widthAlphabet, 2,
                      "Breitenklasse ohne Flusskante"},
                     [this](Hex a, Hex b, int widthClass) { setWidth(a, b, widthClass); });
        // This section only sets bridges, so one already given in river_edges stays.
        readEdgeRows({"bridge_rows", "Ungueltige Anzahl Brueckenreihen", directionAlphabet, 1,
                      "Bruecke ohne zugehoerigen Fluss"},
                     [this](Hex a, Hex b, int) { setRowBridge(a, b); });
        // Derived from the terrain once all edges are known, whichever section they came from.
        // Both banks must be city fields.
        for (RiverEdge& edge : map_.rivers_) {
            edge.cityCrossing =
                map_.terrainAt(edge.a) == Terrain::City && map_.terrainAt(edge.b) == Terrain::City;
        }
        return std::move(map_);
    }

private:
    void readHeader() {
        const int width = integer(document_.at("width"));
        const int height = integer(document_.at("height"));
        // Both limits apply: at the full width of 8192 the cell limit allows at most 3906 rows.
        if (width < 1 || height < 1 || width > maxDimension || height > maxDimension ||
            static_cast<std::int64_t>(width) * height > maxCells) {
            throw std::runtime_error("Karte zu gross: maximal 8192 je Achse und 32 Millionen Felder");
        }
        map_.width_ = width;
        map_.height_ = height;
        map_.name_ = document_.at("name").get<std::string>();
        if (map_.name_.empty() || map_.name_.size() > 100) {
            throw std::runtime_error("Kartenname muss 1 bis 100 Zeichen enthalten");
        }
        const std::string layout = document_.value("layout", std::string("axial"));
        if (layout != "axial" && layout != "odd-r") {
            throw std::runtime_error("Unbekanntes Kartenlayout");
        }
        map_.offsetRows_ = layout == "odd-r";
        map_.wrapHorizontal_ = document_.value("wrap_horizontal", false);
        // Together with the world check below, this means that a world map always wraps and always
        // has offset rows.
        if (map_.wrapHorizontal_ && !map_.offsetRows_) {
            throw std::runtime_error("Horizontaler Uebergang benoetigt odd-r-Layout");
        }
        const std::string kind = document_.value("kind", std::string("operational"));
        if (kind != "world" && kind != "operational") {
            throw std::runtime_error("Unbekannter Kartentyp");
        }
        map_.world_ = kind == "world";
        if (map_.world_ && !map_.wrapHorizontal_) {
            throw std::runtime_error("Weltkarte benoetigt horizontalen Uebergang");
        }
    }

    std::size_t fieldCount() const {
        return static_cast<std::size_t>(map_.width_) * static_cast<std::size_t>(map_.height_);
    }

    // The checks shared by versions 2 and 3. The returned reference points into the document. Only
    // the number of rows is checked here; the callers check the content and length of each row.
    const json& terrainRows(const char* shapeMessage, const char* countMessage) {
        if (!map_.world_ || document_.contains("tiles")) {
            throw std::runtime_error(shapeMessage);
        }
        const json& rows = document_.at("terrain_rows");
        if (!rows.is_array() || rows.size() != static_cast<std::size_t>(map_.height_)) {
            throw std::runtime_error(countMessage);
        }
        map_.tiles_.reserve(fieldCount());
        return rows;
    }

    void readCompactTerrain() {
        const json& rows = terrainRows("Schema 3 erwartet eine kompakte Weltkarte",
                                       "Ungueltige Anzahl Gelaendereihen");
        for (const json& row : rows) {
            // Runs are appended without computing an index. This works because every row must
            // cover exactly width fields, so row r starts at r * width, as Map::index expects. The
            // road and bridge bits stay clear.
            decodeRuns(row.get_ref<const std::string&>(), terrainAlphabet, map_.width_,
                       [this](int, int length, int code) {
                           map_.tiles_.insert(map_.tiles_.end(), static_cast<std::size_t>(length),
                                              static_cast<std::uint8_t>(code));
                       });
        }
    }

    // Alternating run lengths of water and plain land, starting with water.
    void readLandSeaTerrain() {
        const json& rows = terrainRows("Schema 2 erwartet eine Land-Meer-Weltkarte ohne tiles",
                                       "terrain_rows muss genau height Reihen enthalten");
        for (const json& row : rows) {
            if (!row.is_array() || row.empty()) {
                throw std::runtime_error("Leere oder ungueltige RLE-Reihe");
            }
            int filled = 0;
            for (std::size_t i = 0; i < row.size(); ++i) {
                const int length = integer(row[i]);
                // A zero is allowed only as the first length, so that a row can begin with land:
                // on a map 8 wide, [0, 5, 3] means five plain fields and then three water fields.
                if (length < 0 || (length == 0 && i > 0) || length > map_.width_ - filled) {
                    throw std::runtime_error("Ungueltige RLE-Laenge");
                }
                const Terrain terrain = i % 2 == 0 ? Terrain::Water : Terrain::Plain;
                map_.tiles_.insert(map_.tiles_.end(), static_cast<std::size_t>(length),
                                   static_cast<std::uint8_t>(terrain));
                filled += length;
            }
            if (filled != map_.width_) {
                throw std::runtime_error("RLE-Reihe muss genau width Felder abdecken");
            }
        }
    }

    // Version 1 lists each field as an object, in any order. With the exact count, the bounds
    // check and the duplicate check, no field can be left out.
    void readTiles() {
        if (document_.contains("terrain_rows")) {
            throw std::runtime_error("terrain_rows benoetigt Schema 2");
        }
        const json& tiles = document_.at("tiles");
        if (!tiles.is_array() || tiles.size() != fieldCount()) {
            throw std::runtime_error("Fuer jedes Hexfeld muss genau ein Eintrag in tiles existieren");
        }
        map_.tiles_.assign(fieldCount(), 0);
        std::vector<bool> seen(fieldCount(), false);
        for (const json& tile : tiles) {
            const int q = integer(tile.at("q"));
            const int r = integer(tile.at("r"));
            const Hex h{q, r};
            if (!map_.contains(h)) {
                throw std::runtime_error("Ungueltige Hexkoordinate in tiles");
            }
            const std::size_t index = map_.index(h);
            if (seen[index]) {
                throw std::runtime_error("Doppeltes Hexfeld in tiles");
            }
            seen[index] = true;
            const Terrain terrain = readTerrain(tile.at("terrain").get<std::string>());
            const bool road = tile.value("road", false);
            const bool bridge = tile.value("bridge", false);
            if (bridge && !road) {
                throw std::runtime_error("Eine Bruecke benoetigt eine Strasse");
            }
            // The low four bits hold the terrain, 0x10 the road and 0x20 the bridge, which Map::at
            // unpacks: a city with a road is 0x14. This bridge belongs to the field and is
            // separate from the bridge of a river edge.
            map_.tiles_[index] = static_cast<std::uint8_t>(static_cast<int>(terrain) |
                                                           (road ? 0x10 : 0) | (bridge ? 0x20 : 0));
            map_.hasRoads_ = map_.hasRoads_ || road;
        }
    }

    // Checks only that both values are integers in range. Whether the field is on the map is
    // decided in addRiver.
    static Hex readHex(const json& object) {
        const int q = integer(object.at("q"));
        const int r = integer(object.at("r"));
        return {q, r};
    }

    void readRiverEdges() {
        const json& edges = document_.at("river_edges");
        if (!edges.is_array()) {
            throw std::runtime_error("river_edges muss ein Array sein");
        }
        for (const json& edge : edges) {
            const Hex a = readHex(edge.at("a"));
            const Hex b = readHex(edge.at("b"));
            // Going through integer() refuses a fractional class, which the library's value() with
            // an int default would silently convert.
            const int widthClass = edge.contains("width_class") ? integer(edge.at("width_class")) : 1;
            if (widthClass < 1 || widthClass > 3) {
                throw std::runtime_error("Flussbreite muss Klasse 1 bis 3 sein");
            }
            addRiver(a, b, widthClass, edge.value("bridge", false));
        }
    }

    // Whether b is one of adjacent(a); a is known to be on the map.
    bool isNeighbour(Hex a, Hex b) const {
        // Only the first count entries are filled, so the search must stop there; a field at the
        // border can have fewer than six neighbours.
        std::array<Hex, 6> fields;
        const int count = map_.adjacent(a, fields);
        return std::find(fields.begin(), fields.begin() + count, b) != fields.begin() + count;
    }

    // Reads the tile without a bounds check, so h must already be known to lie on the map.
    bool water(Hex h) const { return map_.terrainAt(h) == Terrain::Water; }

    // Both the edge list and river_rows add their rivers here. The bounds check comes first
    // because the neighbour and water checks rely on fields that are on the map.
    void addRiver(Hex a, Hex b, int widthClass, bool bridge) {
        if (!map_.contains(a) || !map_.contains(b)) {
            throw std::runtime_error("Flusskante ausserhalb der Karte");
        }
        if (!isNeighbour(a, b)) {
            throw std::runtime_error("Flusskante muss benachbarte Felder verbinden");
        }
        if (widthClass < 1 || widthClass > 3) {
            throw std::runtime_error("Flussbreite muss Klasse 1 bis 3 sein");
        }
        if (bridge && (water(a) || water(b))) {
            throw std::runtime_error("Kantenbruecke benoetigt zwei Landfelder");
        }
        // The stored index is the position the edge is about to take in rivers_, so the push_back
        // below must follow with nothing added in between.
        if (!map_.riverIndex_.tryEmplace(map_.edgeKey(a, b), static_cast<std::uint32_t>(map_.rivers_.size())).second) {
            throw std::runtime_error("Doppelte Flusskante");
        }
        map_.rivers_.push_back({a, b, static_cast<std::uint8_t>(widthClass), bridge, false});
    }

    // No range check is needed: readEdgeRows passes on only non-zero two-bit values, which are 1
    // to 3.
    void setWidth(Hex a, Hex b, int widthClass) {
        RiverEdge* edge = map_.findRiver(a, b);
        if (edge == nullptr) {
            throw std::runtime_error("Breitenklasse ohne Flusskante");
        }
        edge->widthClass = static_cast<std::uint8_t>(widthClass);
    }

    void setRowBridge(Hex a, Hex b) {
        RiverEdge* edge = map_.findRiver(a, b);
        if (edge == nullptr) {
            throw std::runtime_error("Bruecke ohne zugehoerigen Fluss");
        }
        if (water(a) || water(b)) {
            throw std::runtime_error("Bruecke benoetigt zwei Landufer");
        }
        edge->bridge = true;
    }

    // Rows of per-field codes for the three forward edges of each field, with bitsPerEdge bits
    // per edge (east in the lowest bits); a value of 0 leaves that edge alone.
    struct EdgeRows {
        const char* key;
        const char* countMessage;
        std::string_view alphabet;
        // The alphabet needs 2 to the power of 3 * bitsPerEdge characters: 8 for one bit and 64
        // for two.
        int bitsPerEdge;
        // The error text for a code that names an edge leading off the map.
        const char* missingNeighbour;
    };

    // Calls onEdge(a, b, value) for each non-zero edge value, row by row. Only forward edges are
    // coded, since the other three edges of a field are forward edges of its neighbours.
    template <typename OnEdge>
    void readEdgeRows(const EdgeRows& kind, OnEdge onEdge) {
        // Each of these sections is optional, and a missing one changes nothing.
        if (!document_.contains(kind.key)) {
            return;
        }
        if (version_ != 3) {
            throw std::runtime_error(std::string(kind.key) + " benoetigt Schema 3");
        }
        const json& rows = document_.at(kind.key);
        if (!rows.is_array() || rows.size() != static_cast<std::size_t>(map_.height_)) {
            throw std::runtime_error(kind.countMessage);
        }
        const int mask = (1 << kind.bitsPerEdge) - 1;
        for (int r = 0; r < map_.height_; ++r) {
            decodeRuns(rows[r].get_ref<const std::string&>(), kind.alphabet, map_.width_,
                       [&](int start, int length, int code) {
                           // Skips a whole run of fields without edges at once, so sparse rows
                           // cost little.
                           if (code == 0) {
                               return;
                           }
                           for (int c = start; c < start + length; ++c) {
                               const Hex a = map_.hexAt(c, r);
                               for (int j = 0; j < 3; ++j) {
                                   // For widths, 'Z' is 25, or 01 10 01 in binary: east has class
                                   // 1, south-east class 2 and south-west class 1.
                                   const int value = (code >> (kind.bitsPerEdge * j)) & mask;
                                   if (value == 0) {
                                       continue;
                                   }
                                   // On a wrapping map the east neighbour of the last column
                                   // becomes column 0 of the same row. Without wrapping, and below
                                   // the last row in any case, there is no neighbour, and a code
                                   // naming one is an error.
                                   const std::optional<Hex> b = map_.canonical(
                                       {a.q + forwardSteps[j].q, a.r + forwardSteps[j].r});
                                   if (!b) {
                                       throw std::runtime_error(kind.missingNeighbour);
                                   }
                                   onEdge(a, *b, value);
                               }
                           }
                       });
        }
    }

    const json& document_;
    int version_ = 0;
    Map map_;
};

// Errors from parsing and from the reader alike leave as a runtime_error with one common prefix,
// so callers need not know the exception types of the JSON library.
Map Map::load(std::istream& input) {
    try {
        // The library parses text several times faster than it reads a stream.
        const std::string text{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
        const json document = parseSplittingArrays(text);
        return Reader(document).read();
    } catch (const std::exception& error) {
        throw std::runtime_error(std::string("Ungueltige Kartendaten: ") + error.what());
    }
}

// Opening stays outside the try block, so its errors pass through unchanged. Errors from reading
// get the path in front of the prefix added by the stream overload.
Map Map::load(const std::filesystem::path& path) {
    std::ifstream input = openDataFile(path, "Karte kann nicht geoeffnet werden: ", maxMapFileBytes);
    try {
        return load(input);
    } catch (const std::exception& error) {
        throw std::runtime_error(path.string() + ": " + error.what());
    }
}

}  // namespace zalvek
