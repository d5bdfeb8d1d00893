/*
 * Loads runs of map columns with their owning countries from a JSON document and finds the run
 * that covers a given hex. Reader does the loading: it checks the document against the map,
 * translates its country list into indexes, then fills the layers in a fixed order, since the
 * interior layer is checked against two earlier ones. Lookups pass through spanAt, which rejects a
 * foreign map size or row before the binary search. That search depends on the sorted,
 * non-overlapping rows that readLayer enforces.
 */
#include "WaterTerritories.hpp"

#include "DataFile.hpp"
#include "WorldColumn.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace zalvek {

namespace {

using nlohmann::json;
using Span = WaterTerritories::Span;

// The span of a sorted row that contains the column, found by binary search.
const Span* spanContaining(const std::vector<Span>& spans, int column) {
    // upper_bound yields the first span starting after the column, so only its predecessor can
    // contain it. With spans 2..5 and 8..10, ends exclusive, column 4 steps back to the first and
    // is inside; column 5 reaches the same span but fails on its end.
    const auto next = std::upper_bound(spans.begin(), spans.end(), column,
                                       [](int c, const Span& span) { return c < span.start; });
    if (next == spans.begin() || column >= std::prev(next)->end) {
        return nullptr;
    }
    return &*std::prev(next);
}

// Drives readLayer: the member pointer selects the rows to fill, so the layers share one parser
// and differ only in flags and messages.
struct Layer {
    const char* key;
    WaterTerritories::Rows WaterTerritories::*rows;
    bool required;
    bool interior;  // checked against the water ownership and marine layers read before it
    const char* rowMessage;
    const char* assignmentMessage;
    const char* overlapMessage;
};

}  // namespace

// Keeps references to its three inputs, which must outlive it, and builds the result in water_.
class WaterTerritories::Reader {
public:
    Reader(const Map& map, const Countries& countries, const json& document)
        : map_(map), countries_(countries), document_(document) {}

    WaterTerritories read() {
        if (document_.at("schema_version") != 1 || document_.at("width") != map_.width() ||
            document_.at("height") != map_.height()) {
            throw std::runtime_error("Gewaesser-Laender passen nicht zur Karte");
        }
        water_.gridWidth_ = map_.width();
        water_.gridHeight_ = map_.height();
        // Same order as Countries::entries, so a position found in codes_ serves directly as
        // Span::owner.
        for (const Country& country : countries_.entries) {
            water_.codes_.push_back(country.id);
        }
        readCountries();
        const Layer layers[] = {
            {"spans", &WaterTerritories::rows_, true, false, "Ungueltige Gewaesser-Laenderzeile",
             "Ungueltige Gewaesser-Laenderzuordnung", "Ueberlappende Gewaesser-Laenderzuordnung"},
            {"marine_spans", &WaterTerritories::marineRows_, false, false, "Ungueltige marine Laenderzeile",
             "Ungueltige marine Laenderzuordnung", "Ueberlappende marine Laenderzuordnung"},
            {"land_spans", &WaterTerritories::landRows_, false, false, "Ungueltige Land-Ergaenzungszeile",
             "Ungueltige Land-Ergaenzungszuordnung", "Ueberlappende Land-Ergaenzungszuordnung"},
            {"interior_water_spans", &WaterTerritories::interiorRows_, false, true,
             "Ungueltige Binnenwasser-Ergaenzung", "Ungueltige Binnenwasser-Zuordnung",
             "Ueberlappende Binnenwasser-Zuordnung"},
        };
        // Array order matters: checkInterior reads rows_ and marineRows_, so both must be filled
        // before the interior layer.
        for (const Layer& layer : layers) {
            readLayer(layer);
        }
        // A member is not moved implicitly on return. The move leaves this reader spent, so read
        // is meant for one call.
        return std::move(water_);
    }

private:
    // The file names its countries by id; spans refer to them by position in that list.
    void readCountries() {
        for (const json& code : document_.at("countries")) {
            const auto found = std::find(water_.codes_.begin(), water_.codes_.end(),
                                         code.get<std::string>());
            if (found == water_.codes_.end()) {
                throw std::runtime_error("Unbekanntes Gewaesserland");
            }
            // Translates document positions to entry indexes: if the second listed id is entry 4,
            // owner 1 in a span becomes 4. Listing an id twice is harmless, as both positions lead
            // to the same entry.
            owners_.push_back(static_cast<std::size_t>(found - water_.codes_.begin()));
        }
    }

    void readLayer(const Layer& layer) {
        Rows& rows = water_.*layer.rows;
        // Done even for an absent optional layer, so that later lookups can index every map row
        // and simply find it empty.
        rows.assign(static_cast<std::size_t>(map_.height()), {});
        if (!layer.required && !document_.contains(layer.key)) {
            return;
        }
        for (const json& value : document_.at(layer.key)) {
            if (!value.is_array() || value.size() != 4) {
                throw std::runtime_error(layer.rowMessage);
            }
            const Span span = readSpan(value, layer.assignmentMessage);
            // Must follow readSpan, which has checked this value's range; the row index below
            // relies on it.
            const int row = value[0].get<int>();
            std::vector<Span>& spans = rows[static_cast<std::size_t>(row)];
            // Comparing with the last span is enough because rows are built in ascending order.
            // After 3..7, a span from 7 is accepted and one from 6 rejected; a span listed out of
            // order fails here too.
            if (!spans.empty() && span.start < spans.back().end) {
                throw std::runtime_error(layer.overlapMessage);
            }
            if (layer.interior) {
                checkInterior(row, span);
            }
            spans.push_back(span);
        }
    }

    Span readSpan(const json& value, const char* message) const {
        constexpr std::int64_t wide = std::numeric_limits<int>::max();
        requireInteger(value[0], 0, map_.height() - 1, message);
        const auto start = requireInteger(value[1], 0, wide, message);
        const auto count = requireInteger(value[2], 1, wide, message);
        const auto owner =
            requireInteger(value[3], 0, static_cast<std::int64_t>(owners_.size()) - 1, message);
        // A run may end at the right edge but not cross it: at width 100, start 98 with count 2
        // passes and count 3 fails. A run across the map seam therefore needs two entries.
        if (start + count > map_.width()) {
            throw std::runtime_error(message);
        }
        return {static_cast<int>(start), static_cast<int>(start + count),
                owners_[static_cast<std::size_t>(owner)]};
    }

    // Interior water must be water of the same country and not marine.
    void checkInterior(int row, const Span& span) const {
        const auto& owned = water_.rows_[static_cast<std::size_t>(row)];
        const auto& marine = water_.marineRows_[static_cast<std::size_t>(row)];
        // Checked column by column, since one interior run may extend over several adjoining water
        // runs of the same owner. A marine run of any owner rules the column out.
        for (int column = span.start; column < span.end; ++column) {
            const Span* water = spanContaining(owned, column);
            if (water == nullptr || water->owner != span.owner || spanContaining(marine, column)) {
                throw std::runtime_error("Binnenwasser widerspricht der Laenderzuordnung");
            }
        }
    }

    const Map& map_;
    const Countries& countries_;
    const json& document_;
    std::vector<std::size_t> owners_;
    WaterTerritories water_;
};

WaterTerritories WaterTerritories::load(const Map& map, const Countries& countries,
                                        const std::filesystem::path& path) {
    // The explicit reference return type matters: without it the lambda would return a copy, and
    // the reference handed on would dangle.
    return load(map, [&countries]() -> const Countries& { return countries; }, path);
}

WaterTerritories WaterTerritories::load(const Map& map, const std::function<const Countries&()>& countries,
                                        const std::filesystem::path& path) {
    const json document = parseDataFile(path, "Gewaesser-Laenderdatei nicht lesbar: ");
    // The callback runs after parsing, so an error in the document surfaces before the countries
    // are requested.
    return Reader(map, countries(), document).read();
}

const WaterTerritories::Span* WaterTerritories::spanAt(const Rows& layer, Hex h, int width,
                                                       int height) const {
    // An object that was never loaded has width 0 and stops here, before wrappedColumn would
    // divide by it. The row test also meets that function's need for non-negative rows.
    if (width != gridWidth_ || height != gridHeight_ || gridWidth_ == 0 || h.r < 0 ||
        h.r >= gridHeight_) {
        return nullptr;
    }
        // At width 10, q = -3 and r = 4 give -3 + 2 = -1, which wraps to column 9.
        return spanContaining(layer[static_cast<std::size_t>(h.r)], wrappedColumn(h, gridWidth_));
}

std::optional<std::size_t> WaterTerritories::atHex(Hex h, int width, int height) const {
    if (const Span* span = spanAt(rows_, h, width, height)) {
        return span->owner;
    }
    return std::nullopt;
}

bool WaterTerritories::isMarineAtHex(Hex h, int width, int height) const {
    return spanAt(marineRows_, h, width, height) != nullptr;
}

bool WaterTerritories::isInteriorAtHex(Hex h, int width, int height) const {
    return spanAt(interiorRows_, h, width, height) != nullptr;
}

}  // namespace zalvek
