/*
 * Loads a catalogue of water bodies from JSON and answers which water lies at a geographic point
 * or on a map field. Seas::load runs the nested Reader, which checks the input while it fills the
 * Seas object it hands back. Point lookups test the area polygons, while field lookups use hash
 * tables keyed by row * grid width + column. Reader and cellKey must build that key alike. Invalid
 * input ends loading with an exception, so no half-filled catalogue gets out.
 */
#include "Seas.hpp"

#include "DataFile.hpp"
#include "WorldColumn.hpp"
#include "WorldProjection.hpp"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace zalvek {

namespace {

using nlohmann::json;

constexpr int maxDimension = 8192;
// Needed beside maxDimension, since 8192 * 8192 would allow 67108864 fields. At the full width of
// 8192 the height can reach 3906.
constexpr std::int64_t maxFields = 32000000;

constexpr PolygonMessages waterMessages{"Ungueltige Gewaesserkoordinate", "Ungueltiger Gewaesserring",
                                        "Leeres Gewaesserpolygon"};

}  // namespace

class Seas::Reader {
public:
    explicit Reader(const json& document) : document_(document) {}

    Seas read() {
        if (document_.at("schema_version") != 1) {
            throw std::runtime_error("Unbekanntes Gewaesserschema");
        }
        const char* const sizeMessage = "Ungueltige Gewaesserrastergroesse";
        // A missing width or height counts as 0 and passes here, so a file with polygons alone
        // needs no grid; readSpans refuses such a grid.
        seas_.gridWidth_ = static_cast<int>(
            requireInteger(document_.value("width", json(0)), 0, maxDimension, sizeMessage));
        seas_.gridHeight_ = static_cast<int>(
            requireInteger(document_.value("height", json(0)), 0, maxDimension, sizeMessage));
        if (static_cast<std::int64_t>(seas_.gridWidth_) * seas_.gridHeight_ > maxFields) {
            throw std::runtime_error(sizeMessage);
        }
        for (const json& area : document_.at("areas")) {
            readArea(area);
        }
        if (document_.contains("water_hex_spans")) {
            readSpans(document_.at("water_hex_spans"), "Fehlendes Binnengewaesserraster",
                      "Ungueltige Binnengewaesserrasterzeile",
                      [this](unsigned key) { seas_.inlandWaterCells_.insert(key); });
        }
        // seas_ is a member, so without std::move it would be copied. Afterwards it is moved-from,
        // so read() is good for one call.
        return std::move(seas_);
    }

private:
    void readArea(const json& object) {
        Country area;
        area.id = object.at("id").get<std::string>();
        area.name = object.at("name").get<std::string>();
        area.polygons = readPolygons(object.at("polygons"), waterMessages);
        if (object.contains("hex_spans")) {
            // The index this area gets when it is pushed at the end of readArea, so nothing else
            // may be added to areas_ in between. emplace keeps an earlier entry: a field listed by
            // two areas belongs to the first.
            const std::size_t index = seas_.areas_.size();
            readSpans(object.at("hex_spans"), "Fehlendes Gewaesserraster", "Ungueltige Seerasterzeile",
                      [this, index](unsigned key) { seas_.lakeCells_.emplace(key, index); });
        }
        const std::string kind = object.value("kind", std::string());
        seas_.kinds_.emplace(area.name, kind);
        if (kind == "river_arm") {
            seas_.riverArms_.insert(area.name);
        }
        if (object.value("detail", false)) {
            // A copy, taken before the move below empties area; a detail area stands in both
            // lists.
            seas_.details_.push_back(area);
        }
        seas_.areas_.push_back(std::move(area));
    }

    // Calls add(key) for every field of the spans [row, start, count].
    template <typename Add>
    void readSpans(const json& spans, const char* missingGrid, const char* invalidSpan, Add add) {
        const int width = seas_.gridWidth_;
        const int height = seas_.gridHeight_;
        if (width == 0 || height == 0) {
            throw std::runtime_error(missingGrid);
        }
        for (const json& span : spans) {
            if (!span.is_array() || span.size() != 3) {
                throw std::runtime_error(invalidSpan);
            }
            const auto row = requireInteger(span[0], 0, height - 1, invalidSpan);
            const auto start = requireInteger(span[1], 0, width - 1, invalidSpan);
            // A span may reach the end of its row but not pass it: at width 100, [2, 95, 5] gives
            // keys 295 to 299, while a count of 6 throws.
            const auto count = requireInteger(span[2], 1, width - start, invalidSpan);
            const auto first = static_cast<unsigned>(start + row * width);
            for (unsigned key = first; key < first + count; ++key) {
                add(key);
            }
        }
    }

    const json& document_;
    Seas seas_;
};

Seas Seas::load(const std::filesystem::path& path) {
    return Reader(parseDataFile(path, "Gewaesserdatei nicht lesbar: ")).read();
}

std::optional<std::string> Seas::at(Point geography) const {
    geography.x = foldedLongitude(geography.x);
    if (const std::optional<std::size_t> area = firstAreaAt(areas_, geography)) {
        return areas_[*area].name;
    }
    return std::nullopt;
}

// Keys hold only for the catalogue's own grid size, so another map size gives nothing. Rows
// outside the grid give nothing too, while columns wrap: at width 100, row 2 and wrapped column 5
// give 205.
std::optional<unsigned> Seas::cellKey(Hex h, int width, int height) const {
    if (width != gridWidth_ || height != gridHeight_ || gridWidth_ == 0 || h.r < 0 ||
        h.r >= gridHeight_) {
        return std::nullopt;
    }
        return static_cast<unsigned>(wrappedColumn(h, gridWidth_) + h.r * gridWidth_);
}

// A field listed only as unnamed inland water gives nothing here, though containsHex reports it.
std::optional<std::string> Seas::atHex(Hex h, int width, int height) const {
    const std::optional<unsigned> key = cellKey(h, width, height);
    if (!key) {
        return std::nullopt;
    }
    const auto cell = lakeCells_.find(*key);
    if (cell == lakeCells_.end()) {
        return std::nullopt;
    }
    return areas_[cell->second].name;
}

bool Seas::containsHex(Hex h, int width, int height) const {
    const std::optional<unsigned> key = cellKey(h, width, height);
    return key && (inlandWaterCells_.contains(*key) || lakeCells_.contains(*key));
}

// An unknown name gives false, and so does an empty kind, which readArea stores when the file
// names none.
bool Seas::isLocalMarine(const std::string& name) const {
    const auto kind = kinds_.find(name);
    return kind != kinds_.end() && !kind->second.empty() && kind->second != "sea" &&
           kind->second != "ocean" && kind->second != "generic";
}

bool Seas::isRiverArm(const std::string& name) const { return riverArms_.contains(name); }

}  // namespace zalvek
