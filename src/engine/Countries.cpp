/*
 * Reads countries and disputed areas from JSON and finds the area around a geographic point.
 * Loading tries the streaming reader first and falls back to a full parse when that returns
 * nothing; both ways end in the check for unique ids. Each polygon gets its bounding box while it
 * is read, and the point test relies on it, so rings changed later need a new box. Look-ups go
 * through the areas in list order, which decides between overlapping ones.
 */
#include "Countries.hpp"

#include "CountryStream.hpp"
#include "DataFile.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>
#include <unordered_set>

namespace zalvek {

namespace {

using nlohmann::json;

// Counts the edges crossed by a ray from p towards larger x; an odd count means inside. In the
// square (0,0), (4,0), (4,4), (0,4), the point (1,2) has only the edge at x = 4 on its right, so
// it is inside. j trails i and starts at the last point, which closes the ring.
bool inside(const std::vector<Point>& ring, Point p) {
    bool result = false;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const Point a = ring[j];
        const Point b = ring[i];
        // The half-open comparison counts a corner shared by a rising pair of edges once. It is
        // false for horizontal edges, so the division is never by zero.
        if ((p.y < a.y) != (p.y < b.y) && p.x < a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y)) {
            result = !result;
        }
    }
    return result;
}

double coordinate(const json& value, double limit, const char* message) {
    // Checked first so that a wrong type gives the caller's message instead of one from the JSON
    // library.
    if (!value.is_number()) {
        throw std::runtime_error(message);
    }
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::abs(number) > limit) {
        throw std::runtime_error(message);
    }
    return number;
}

CountryPolygon readPolygon(const json& rings, const PolygonMessages& messages) {
    CountryPolygon polygon;
    // The box starts inside out, at the far ends of the allowed range, so the first point sets
    // both corners: a longitude of 10 gives min(180, 10) = 10 and max(-180, 10) = 10. Points of
    // holes count as well.
    polygon.minimum = {180.0, 90.0};
    polygon.maximum = {-180.0, -90.0};
    for (const json& ring : rings) {
        std::vector<Point>& points = polygon.rings.emplace_back();
        points.reserve(ring.size());
        for (const json& point : ring) {
            const Point p{coordinate(point.at(0), 180.0, messages.coordinate),
                          coordinate(point.at(1), 90.0, messages.coordinate)};
            polygon.minimum = {std::min(polygon.minimum.x, p.x), std::min(polygon.minimum.y, p.y)};
            polygon.maximum = {std::max(polygon.maximum.x, p.x), std::max(polygon.maximum.y, p.y)};
            points.push_back(p);
        }
        if (points.size() < minRingPoints) {
            throw std::runtime_error(messages.ring);
        }
    }
    // Without a ring there is no outer boundary, and the box would still be inside out.
    if (polygon.rings.empty()) {
        throw std::runtime_error(messages.empty);
    }
    return polygon;
}

constexpr PolygonMessages countryMessages{"Ungueltige Laenderkoordinate", "Ungueltiger Laenderring",
                                          "Leeres Laenderpolygon"};

Country readArea(const json& area) {
    Country country;
    country.id = area.at("id").get<std::string>();
    country.name = area.at("name").get<std::string>();
    country.status = area.value("status", std::string("country"));
    // An area that names no sovereign is its own, so the id must be read before this line.
    country.sovereignId = area.value("sovereign_id", country.id);
    if (area.contains("other_names")) {
        country.otherNames = area.at("other_names").get<std::vector<std::string>>();
    }
    country.polygons = readPolygons(area.at("polygons"), countryMessages);
    return country;
}

std::vector<Country> readAreas(const json& areas) {
    std::vector<Country> result;
    result.reserve(areas.size());
    for (const json& area : areas) {
        result.push_back(readArea(area));
    }
    return result;
}

// An id names one area across countries and disputed areas: the country focus, the water
// territories and the flags look areas up by it.
Countries withUniqueIds(Countries countries) {
    // The views point into the id strings of both lists, which the loops leave unchanged.
    std::unordered_set<std::string_view> seen;
    for (const std::vector<Country>* areas : {&countries.entries, &countries.disputedAreas}) {
        for (const Country& area : *areas) {
            if (!seen.insert(area.id).second) {
                throw std::runtime_error("Doppelte Gebietskennung in Laendern und Streitgebieten: " + area.id);
            }
        }
    }
    return countries;
}

}  // namespace

bool CountryPolygon::contains(Point p) const {
    if (p.x < minimum.x || p.x > maximum.x || p.y < minimum.y || p.y > maximum.y) {
        return false;
    }
    if (rings.empty() || !inside(rings[0], p)) {
        return false;
    }
    // The outer ring exists here, so begin() + 1 is valid; without holes the range is empty and
    // none_of is true.
    return std::none_of(rings.begin() + 1, rings.end(),
                        [p](const std::vector<Point>& hole) { return inside(hole, p); });
}

// An empty array gives an empty list, whereas an empty polygon within it throws.
std::vector<CountryPolygon> readPolygons(const json& polygons, const PolygonMessages& messages) {
    std::vector<CountryPolygon> result;
    result.reserve(polygons.size());
    for (const json& rings : polygons) {
        result.push_back(readPolygon(rings, messages));
    }
    return result;
}

std::optional<std::size_t> firstAreaAt(const std::vector<Country>& areas, Point p) {
    for (std::size_t i = 0; i < areas.size(); ++i) {
        for (const CountryPolygon& polygon : areas[i].polygons) {
            if (polygon.contains(p)) {
                return i;
            }
        }
    }
    return std::nullopt;
}

// This index counts into entries and the one from disputedAt into disputedAreas, so they cannot be
// exchanged.
std::optional<std::size_t> Countries::at(Point p) const { return firstAreaAt(entries, p); }

std::optional<std::size_t> Countries::disputedAt(Point p) const {
    return firstAreaAt(disputedAreas, p);
}

Countries Countries::load(const std::filesystem::path& path) {
    const std::string text = readDataFile(path, "Laenderdatei nicht lesbar: ");
    if (std::optional<Countries> streamed = streamCountries(text)) {
        return withUniqueIds(std::move(*streamed));
    }
    // The text is still held, so it can be parsed again from the start; read checks the ids
    // itself.
    return read(parseSplittingArrays(text));
}

Countries Countries::read(const json& document) {
    if (document.at("schema_version") != 1) {
        throw std::runtime_error("Unbekanntes Laenderschema");
    }
    Countries countries;
    countries.entries = readAreas(document.at("countries"));
    // Disputed areas are optional, but a missing "countries" key throws.
    if (document.contains("disputed_areas")) {
        countries.disputedAreas = readAreas(document.at("disputed_areas"));
    }
    return withUniqueIds(std::move(countries));
}

}  // namespace zalvek
