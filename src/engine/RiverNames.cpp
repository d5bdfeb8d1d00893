/*
 * Loads a JSON name table and turns it into one slot per river of the map. Entries of five
 * numbers, two hexes and a name index, are resolved through the map to a river, whose slot then
 * holds that index. The first mismatch or bad entry throws, so a caller gets a complete table or
 * none.
 */
#include "RiverNames.hpp"

#include "DataFile.hpp"
#include "TruncatedInteger.hpp"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace zalvek {

RiverNames RiverNames::load(const Map& map, const std::filesystem::path& path) {
    const nlohmann::json document = parseDataFile(path, "Flussnamen nicht lesbar: ");
    if (document.at("schema_version") != 1 || document.at("width") != map.width() ||
        document.at("height") != map.height()) {
        throw std::runtime_error("Flussnamen passen nicht zur Weltkarte");
    }
    RiverNames table;
    table.names_ = document.at("names").get<std::vector<std::string>>();
    table.edges_.assign(map.rivers().size(), -1);
    for (const nlohmann::json& element : document.at("edges")) {
        if (!element.is_array() || element.size() != 5) {
            throw std::runtime_error("Ungueltige Flussnamenskante");
        }
        const Hex a{truncatedInteger(element[0]), truncatedInteger(element[1])};
        const Hex b{truncatedInteger(element[2]), truncatedInteger(element[3])};
        const int name = truncatedInteger(element[4]);
        const RiverEdge* edge = map.riverEdge(a, b);
        if (edge == nullptr || name < 0 || static_cast<std::size_t>(name) >= table.names_.size() ||
            table.names_[name].empty()) {
            throw std::runtime_error("Ungueltige Flussnamenszuordnung");
        }
        // The subtraction yields the river index and needs riverEdge to point into rivers()
        // itself. A slot still at -1 has no name yet.
        int& entry = table.edges_[static_cast<std::size_t>(edge - map.rivers().data())];
        if (entry != -1) {
            throw std::runtime_error("Doppelte Flussnamenszuordnung");
        }
        entry = name;
    }
    return table;
}

}  // namespace zalvek
