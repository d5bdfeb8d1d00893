#pragma once

#include "Map.hpp"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zalvek {

// Names of the rivers of a map, by river index. A named river is usually a run of many edges
// sharing one entry of the name table.
class RiverNames {
public:
    static RiverNames load(const Map& map, const std::filesystem::path& path);

    // The name of river sourceEdge, or nothing for an unnamed river or an index past the end.
    std::optional<std::string> at(std::size_t sourceEdge) const {
        if (sourceEdge >= edges_.size() || edges_[sourceEdge] < 0) {
            return std::nullopt;
        }
        return names_[static_cast<std::size_t>(edges_[sourceEdge])];
    }
    // Every name of the table once, and the source edges that carry the name of this index.
    const std::vector<std::string>& names() const { return names_; }
    std::vector<std::size_t> edgesNamed(std::size_t name) const {
        std::vector<std::size_t> edges;
        for (std::size_t i = 0; i < edges_.size(); ++i) {
            if (edges_[i] >= 0 && static_cast<std::size_t>(edges_[i]) == name) {
                edges.push_back(i);
            }
        }
        return edges;
    }

private:
    std::vector<std::string> names_;
    std::vector<int> edges_;
};

}  // namespace zalvek
