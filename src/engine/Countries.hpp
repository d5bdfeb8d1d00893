#pragma once

#include "Hex.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zalvek {

// The fewest points a polygon ring may have.
inline constexpr std::size_t minRingPoints = 4;

// One polygon in geographic coordinates (x = longitude, y = latitude, degrees): ring 0 is the
// outer boundary, every further ring a hole. Rings are closed implicitly.
struct CountryPolygon {
    std::vector<std::vector<Point>> rings;
    Point minimum;
    Point maximum;

    // Even-odd rule; points on the bounding box go on to the ring test. Allocates nothing.
    bool contains(Point p) const;
};

// Every named geographic area: a country, dependent territory, disputed area, sea or lake.
struct Country {
    std::string id;
    std::string name;
    std::vector<CountryPolygon> polygons;
    std::string status = "country";
    std::string sovereignId;
    // Other forms of the name (English, official) that the place search also finds.
    std::vector<std::string> otherNames = {};
};

// The political map of a world map. No wrap-around: an area crossing the date line is given
// as separate polygons.
class Countries {
public:
    std::vector<Country> entries;
    std::vector<Country> disputedAreas;

    static Countries load(const std::filesystem::path& path);
    // The countries of a parsed document, as load reads a document of unusual shape.
    static Countries read(const nlohmann::json& document);

    // The first area in list order with a polygon containing p.
    std::optional<std::size_t> at(Point p) const;
    std::optional<std::size_t> disputedAt(Point p) const;
};

// The first area in list order with a polygon containing p.
std::optional<std::size_t> firstAreaAt(const std::vector<Country>& areas, Point p);

// The messages with which a polygon list of one kind of area is refused.
struct PolygonMessages {
    const char* coordinate;
    const char* ring;
    const char* empty;
};

// Reads an array of polygons (arrays of rings of [longitude, latitude] points) with their
// bounding boxes.
std::vector<CountryPolygon> readPolygons(const nlohmann::json& polygons,
                                         const PolygonMessages& messages);

}  // namespace zalvek
