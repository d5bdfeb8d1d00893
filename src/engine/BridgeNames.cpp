/*
 * Builds the table of bridge names by checking each entry of the map document against a loaded map
 * and storing its names under the index of the river edge. The first bad entry ends the load with
 * an exception, so no partial table is returned.
 */
#include "BridgeNames.hpp"

#include "DataFile.hpp"
#include "TruncatedInteger.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

namespace zalvek {

BridgeNames BridgeNames::load(const Map& map, const std::filesystem::path& path) {
    const nlohmann::json document = parseDataFile(path, "Brueckennamen nicht lesbar: ");
    BridgeNames table;
    // A document without the key gives an empty table before width and height are read, so they
    // are required only together with names.
    if (!document.contains("bridge_names")) {
        return table;
    }
    if (document.at("width") != map.width() || document.at("height") != map.height()) {
        throw std::runtime_error("Brueckennamen passen nicht zur Karte");
    }
    for (const nlohmann::json& element : document.at("bridge_names")) {
        if (!element.is_array() || element.size() != 5) {
            throw std::runtime_error("Ungueltiger Brueckenname");
        }
        const Hex b{truncatedInteger(element[2]), truncatedInteger(element[3])};
        const Hex a{truncatedInteger(element[0]), truncatedInteger(element[1])};
        const RiverEdge* edge = map.riverEdge(a, b);
        if (edge == nullptr || !map.bridgeBetween(a, b)) {
            throw std::runtime_error("Brueckenname ohne Bruecke");
        }
        std::vector<std::string> names = element[4].get<std::vector<std::string>>();
        if (names.empty() ||
            std::any_of(names.begin(), names.end(), [](const std::string& name) { return name.empty(); })) {
            throw std::runtime_error("Leerer Brueckenname");
        }
        // The distance from the start of the river list is the edge's index, which serves as the
        // key. A second entry for the same edge makes emplace report false and is refused.
        const auto river = static_cast<std::size_t>(edge - map.rivers().data());
        if (!table.entries_.emplace(river, std::move(names)).second) {
            throw std::runtime_error("Doppelte Brueckennamenskante");
        }
    }
    return table;
}

}  // namespace zalvek
