#pragma once

#include "Map.hpp"

#include <sstream>
#include <string>

namespace zalvek::testing {

// Loads a map from document text.
inline Map mapFrom(const std::string& document) {
    std::istringstream input(document);
    return Map::load(input);
}

// A schema-3 world map document with the given rows (JSON array texts) and extra keys.
inline std::string worldDocument(int width, int height, const std::string& terrainRows,
                                 const std::string& extra = "") {
    return R"({"schema_version":3,"width":)" + std::to_string(width) + R"(,"height":)" +
           std::to_string(height) +
           R"(,"name":"Test","layout":"odd-r","wrap_horizontal":true,"kind":"world","terrain_rows":)" +
           terrainRows + R"(,"river_edges":[])" + extra + "}";
}

}  // namespace zalvek::testing
