/*
 * Builds an UrbanAreas from its JSON document, checking as it goes. The order matters: the grid
 * size bounds the rows and columns of the fields, and the number of centres bounds their owners,
 * so both are read before the fields. A failed check throws, so a caller gets a complete object or
 * none.
 */
#include "UrbanAreas.hpp"

#include "DataFile.hpp"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace zalvek {

namespace {

using nlohmann::json;

constexpr int maxDimension = 8192;
// Tighter than the two side limits together: 8192 x 3906 = 31,997,952 fields pass, 8192 x 4096 =
// 33,554,432 do not.
constexpr std::int64_t maxFields = 32000000;
constexpr int centerTier = 3;

// The centres obey exactly the rules of the city list, whatever tier they carry; they are read
// from the document in place.
std::vector<City> readCenters(const json& cities) {
    try {
        return readCityList(cities, centerTier);
    } catch (const std::exception& error) {
        throw std::runtime_error(std::string("Ungueltige Staedtedaten: ") + error.what());
    }
}

}  // namespace

UrbanAreas UrbanAreas::load(const std::filesystem::path& path) {
    const json document = parseDataFile(path, "Stadtgebiete fehlen: ");
    if (document.at("schema_version") != 1) {
        throw std::runtime_error("Unbekanntes Stadtgebietsschema");
    }
    UrbanAreas areas;
    const char* const gridMessage = "Ungueltiges Stadtraster";
    areas.width_ = static_cast<int>(requireInteger(document.at("width"), 1, maxDimension, gridMessage));
    areas.height_ =
        static_cast<int>(requireInteger(document.at("height"), 1, maxDimension, gridMessage));
    if (static_cast<std::int64_t>(areas.width_) * areas.height_ > maxFields) {
        throw std::runtime_error(gridMessage);
    }
    areas.centers_ = readCenters(document.at("cities"));
    const auto centerCount = static_cast<std::int64_t>(areas.centers_.size());
    for (const json& field : document.at("fields")) {
        const char* const fieldMessage = "Ungueltiges Stadtfeld";
        const auto row = requireInteger(field.at(0), 0, areas.height_ - 1, fieldMessage);
        const auto column = requireInteger(field.at(1), 0, areas.width_ - 1, fieldMessage);
        // -1 marks an urban field without a centre; with no centres at all it is the only owner
        // accepted.
        const auto owner = requireInteger(field.at(2), -1, centerCount - 1, fieldMessage);
        // Width 100, row 2, column 5 gives 205. Distinct fields get distinct keys only because the
        // column was checked against the width.
        const auto key = static_cast<unsigned>(column + row * areas.width_);
        if (!areas.fields_.emplace(key, static_cast<int>(owner)).second) {
            throw std::runtime_error("Doppeltes Stadtfeld");
        }
    }
    return areas;
}

}  // namespace zalvek
