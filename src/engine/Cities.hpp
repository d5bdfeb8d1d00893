#pragma once

#include "Hex.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace zalvek {

// A named place with its display priority and its economic and military parameters.
struct City {
    std::string id;
    std::string name;
    Point geography;  // x = longitude, y = latitude, in degrees
    bool capital = false;
    int tier = 0;  // 0, 1 or 2 from the city list (0 shown at the widest zoom), 3 for urban centres
    std::int64_t population = 0;
    int sizeClass = 1;
    int industry = 1;
    int infrastructure = 1;
    int fortification = 0;
    // Other forms of the name (English, local, alternate) that the place search also finds.
    std::vector<std::string> otherNames = {};
};

std::vector<City> loadCities(std::istream& input);
// The cities of a JSON array of city entries, under the rules of the city list; with `tier`
// given every city gets it and the entries' own tiers are not read.
std::vector<City> readCityList(const nlohmann::json& entries, std::optional<int> tier = std::nullopt);
std::vector<City> loadCities(const std::filesystem::path& path);

// Applies the parameter entries of the file to the cities they name; on any failure the list
// stays as it was.
void applyCityParameters(std::vector<City>& cities, const std::filesystem::path& path);

}  // namespace zalvek
