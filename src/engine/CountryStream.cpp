/*
 * Reads the countries JSON as a stream of parser events and fills a Countries value directly,
 * without building a document tree. A stack of levels records which array or object is open, and
 * together with the last key it decides whether an event is allowed. Points, polygons and areas
 * are gathered in one working value per kind, which passes into its parent when its bracket
 * closes. The first callback to return false stops the parser, and streamCountries then returns
 * nothing, never a partial result.
 */
#include "CountryStream.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace zalvek {

namespace {

using nlohmann::json;

// Where the parser is: each level is an array or object inside the one before.
enum class Level { Document, Areas, Area, Names, Polygons, Polygon, Ring, Point };

// The enumerator values double as bit positions in topSeen_, so a repeated or absent key shows up
// in a mask test.
enum class TopKey { None, Schema, Countries, Disputed };
enum class AreaKey { None, Id, Name, Status, Sovereign, OtherNames, Polygons };

// The key's bit in areaSeen_: Id is 1 and gives 2, Polygons is 6 and gives 64.
constexpr unsigned bit(AreaKey key) { return 1u << static_cast<unsigned>(key); }

// Every callback returns false on anything it does not expect, which ends the parse.
class CountryHandler : public nlohmann::json_sax<json> {
public:
    Countries countries;

    // True only after the root object has closed with schema version 1 and a countries key seen.
    bool complete() const { return done_; }

    bool null() override { return false; }
    bool boolean(bool) override { return false; }
    bool binary(binary_t&) override { return false; }
    bool number_integer(number_integer_t value) override { return number(static_cast<double>(value)); }
    bool number_unsigned(number_unsigned_t value) override { return number(static_cast<double>(value)); }
    bool number_float(number_float_t value, const string_t&) override { return number(value); }

    // The library hands over the string by mutable reference, so it can be moved out instead of
    // copied.
    bool string(string_t& value) override {
        if (top() == Level::Names) {
            area_.otherNames.push_back(std::move(value));
            return true;
        }
        if (top() != Level::Area) {
            return false;
        }
        switch (areaKey_) {
        case AreaKey::Id:
            area_.id = std::move(value);
            break;
        case AreaKey::Name:
            area_.name = std::move(value);
            break;
        case AreaKey::Status:
            area_.status = std::move(value);
            break;
        case AreaKey::Sovereign:
            area_.sovereignId = std::move(value);
            break;
        // A string under other_names or polygons ends here, since both must be arrays.
        default:
            return false;
        }
        return true;
    }

    bool key(string_t& name) override {
        if (top() == Level::Document) {
            topKey_ = name == "schema_version" ? TopKey::Schema
                      : name == "countries"    ? TopKey::Countries
                      : name == "disputed_areas" ? TopKey::Disputed
                                                 : TopKey::None;
            const unsigned flag = 1u << static_cast<unsigned>(topKey_);
            // A repeated key is refused, so a second countries array can't append to the first.
            if (topKey_ == TopKey::None || (topSeen_ & flag) != 0) {
                return false;
            }
            topSeen_ |= flag;
            return true;
        }
        if (top() == Level::Area) {
            areaKey_ = name == "id"             ? AreaKey::Id
                       : name == "name"         ? AreaKey::Name
                       : name == "status"       ? AreaKey::Status
                       : name == "sovereign_id" ? AreaKey::Sovereign
                       : name == "other_names"  ? AreaKey::OtherNames
                       : name == "polygons"     ? AreaKey::Polygons
                                                : AreaKey::None;
            if (areaKey_ == AreaKey::None || (areaSeen_ & bit(areaKey_)) != 0) {
                return false;
            }
            areaSeen_ |= bit(areaKey_);
            return true;
        }
        return false;
    }

    bool start_object(std::size_t) override {
        // The stack is empty both before the root object and after it; done_ tells the two apart.
        if (levels_.empty() && !done_) {
            levels_.push_back(Level::Document);
            return true;
        }
        if (top() == Level::Areas) {
            levels_.push_back(Level::Area);
            // The last area was moved from, so a fresh one is needed; otherwise optional members
            // could carry over.
            area_ = Country{};
            areaSeen_ = 0;
            areaKey_ = AreaKey::None;
            return true;
        }
        return false;
    }

    bool end_object() override {
        if (top() == Level::Area) {
            constexpr unsigned required = bit(AreaKey::Id) | bit(AreaKey::Name) | bit(AreaKey::Polygons);
            if ((areaSeen_ & required) != required) {
                return false;
            }
            // An area without a sovereign is its own. This waits for the closing brace because the
            // id may come after other keys.
            if ((areaSeen_ & bit(AreaKey::Sovereign)) == 0) {
                area_.sovereignId = area_.id;
            }
            areas_->push_back(std::move(area_));
            levels_.pop_back();
            return true;
        }
        if (top() == Level::Document) {
            // Disputed areas are optional. The mask is 2 | 4 = 6, so a document with only a schema
            // version has 2 and fails.
            constexpr unsigned required = (1u << static_cast<unsigned>(TopKey::Schema)) |
                                          (1u << static_cast<unsigned>(TopKey::Countries));
            levels_.pop_back();
            done_ = (topSeen_ & required) == required && schemaOne_;
            return done_;
        }
        return false;
    }

    bool start_array(std::size_t) override {
        switch (top()) {
        case Level::Document:
            if (topKey_ != TopKey::Countries && topKey_ != TopKey::Disputed) {
                return false;
            }
            // The pointer aims into this handler's own countries member, so the handler must stay
            // in place during the parse.
            areas_ = topKey_ == TopKey::Countries ? &countries.entries : &countries.disputedAreas;
            levels_.push_back(Level::Areas);
            return true;
        case Level::Area:
            if (areaKey_ != AreaKey::Polygons && areaKey_ != AreaKey::OtherNames) {
                return false;
            }
            levels_.push_back(areaKey_ == AreaKey::Polygons ? Level::Polygons : Level::Names);
            return true;
        case Level::Polygons:
            polygon_ = CountryPolygon{};
            // The box starts inside out, so the first point sets both corners: with x = 10,
            // min(180, 10) and max(-180, 10) both give 10.
            polygon_.minimum = {180.0, 90.0};
            polygon_.maximum = {-180.0, -90.0};
            levels_.push_back(Level::Polygon);
            return true;
        case Level::Polygon:
            polygon_.rings.emplace_back();
            levels_.push_back(Level::Ring);
            return true;
        case Level::Ring:
            coordinates_ = 0;
            levels_.push_back(Level::Point);
            return true;
        default:
            return false;
        }
    }

    bool end_array() override {
        switch (top()) {
        case Level::Point: {
            // point_ isn't cleared between points, so a shorter array would keep a coordinate of
            // the point before.
            if (coordinates_ < 2) {
                return false;
            }
            const Point p = point_;
            polygon_.minimum = {std::min(polygon_.minimum.x, p.x), std::min(polygon_.minimum.y, p.y)};
            polygon_.maximum = {std::max(polygon_.maximum.x, p.x), std::max(polygon_.maximum.y, p.y)};
            polygon_.rings.back().push_back(p);
            break;
        }
        case Level::Ring:
            if (polygon_.rings.back().size() < minRingPoints) {
                return false;
            }
            break;
        case Level::Polygon:
            // A polygon needs a ring, whereas an empty polygons array is accepted and leaves the
            // area without any.
            if (polygon_.rings.empty()) {
                return false;
            }
            area_.polygons.push_back(std::move(polygon_));
            break;
        case Level::Names:
        case Level::Polygons:
        case Level::Areas:
            break;
        default:
            return false;
        }
        levels_.pop_back();
        return true;
    }

    // Returning false makes malformed text an ordinary failure of sax_parse, with no exception
    // thrown.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // An empty stack counts as Document. A root that is a number or an array still fails, as
    // topKey_ is None by then.
    Level top() const { return levels_.empty() ? Level::Document : levels_.back(); }

    // All three numeric callbacks meet here as doubles, so a schema version of 1 and one of 1.0
    // are equal.
    bool number(double value) {
        if (top() == Level::Document && topKey_ == TopKey::Schema) {
            schemaOne_ = value == 1;
            return schemaOne_;
        }
        if (top() != Level::Point) {
            return false;
        }
        // Coordinates past the first two are not read, as in the whole document.
        if (coordinates_ < 2) {
            // The first coordinate goes to x within ±180 and the second to y within ±90, so [10,
            // 95] is refused while [95, 10] passes.
            const double limit = coordinates_ == 0 ? 180.0 : 90.0;
            if (!std::isfinite(value) || std::abs(value) > limit) {
                return false;
            }
            (coordinates_ == 0 ? point_.x : point_.y) = value;
        }
        // Further coordinates are counted but not range-checked; they must still be numbers, as
        // other values are refused inside a point.
        ++coordinates_;
        return true;
    }

    std::vector<Level> levels_;
    TopKey topKey_ = TopKey::None;
    unsigned topSeen_ = 0;
    bool schemaOne_ = false;
    bool done_ = false;
    // The list that finished areas join, set when a countries or disputed_areas array opens.
    std::vector<Country>* areas_ = nullptr;
    Country area_;
    AreaKey areaKey_ = AreaKey::None;
    unsigned areaSeen_ = 0;
    CountryPolygon polygon_;
    Point point_;
    int coordinates_ = 0;
};

}  // namespace

// Returns nothing for malformed JSON, an unexpected key or value, a missing required member or a
// schema version other than 1.
std::optional<Countries> streamCountries(std::string_view text) {
    CountryHandler handler;
    if (!json::sax_parse(text, &handler) || !handler.complete()) {
        return std::nullopt;
    }
    // The move is explicit because a member of a local object would otherwise be copied, with all
    // its polygons.
    return std::move(handler.countries);
}

}  // namespace zalvek
