#pragma once

#include "Map.hpp"

#include <cstddef>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace zalvek {

// Names of the bridges of a map, read from the map document's "bridge_names", by river index.
// Only bridges present in the document can be named; bridges built later have no name.
class BridgeNames {
public:
    static BridgeNames load(const Map& map, const std::filesystem::path& path);

    // The names of the bridge over river source, or an empty list.
    const std::vector<std::string>& at(std::size_t source) const {
        // Static because a reference is returned, which must outlive the call.
        static const std::vector<std::string> empty;
        const auto found = entries_.find(source);
        return found == entries_.end() ? empty : found->second;
    }

private:
    std::unordered_map<std::size_t, std::vector<std::string>> entries_;
};

}  // namespace zalvek
