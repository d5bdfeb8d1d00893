#pragma once

#include "DataFile.hpp"
#include "Map.hpp"
#include "TruncatedInteger.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zalvek {

// Names of the rivers of a map, by river index. A named river is usually a run of many edges
// sharing one entry of the name table.
class RiverNames {
public:
    static RiverNames load(const Map& map, const std::filesystem::path& path) {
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
            int& entry = table.edges_[static_cast<std::size_t>(edge - map.rivers().data())];
            if (entry != -1) {
                throw std::runtime_error("Doppelte Flussnamenszuordnung");
            }
            entry = name;
        }
        return table;
    }

    // The name of river sourceEdge, or nothing for an unnamed river or an index past the end.
    std::optional<std::string> at(std::size_t sourceEdge) const {
        if (sourceEdge >= edges_.size() || edges_[sourceEdge] < 0) {
            return std::nullopt;
        }
        return names_[static_cast<std::size_t>(edges_[sourceEdge])];
    }

private:
    std::vector<std::string> names_;
    std::vector<int> edges_;
};

}  // namespace zalvek
