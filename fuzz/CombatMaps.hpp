#pragma once

#include "Map.hpp"

#include <sstream>
#include <string>

namespace zalvek::fuzzing {

// A world fine enough that the default scenario's units stand on fields of their own, land
// around Vienna with a river and a lake, and a small operational map; units and battles load
// against both.
inline Map worldMap() {
    std::string rows;
    for (int r = 0; r < 1953; ++r) {
        rows += std::string(r ? "," : "") + (r % 7 == 3 ? "\"p2300w10f1786\"" : "\"p2230h30f1836\"");
    }
    std::istringstream input(R"({"schema_version":3,"width":4096,"height":1953,"name":"W","layout":"odd-r",)"
                             R"("wrap_horizontal":true,"kind":"world","terrain_rows":[)" + rows +
                             R"(],"river_edges":[{"a":{"q":1800,"r":456},"b":{"q":1801,"r":456}}]})");
    return Map::load(input);
}

inline Map operationMap() {
    std::string tiles;
    for (int r = 0; r < 16; ++r) {
        for (int q = 0; q < 24; ++q) {
            tiles += std::string(tiles.empty() ? "" : ",") + R"({"q":)" + std::to_string(q) + R"(,"r":)" +
                     std::to_string(r) + R"(,"terrain":")" + (q == 12 ? "water" : "plain") +
                     R"(","road":)" + (r == 5 ? "true" : "false") + "}";
        }
    }
    std::istringstream input(R"({"schema_version":1,"width":24,"height":16,"name":"O","tiles":[)" + tiles +
                             R"(],"river_edges":[{"a":{"q":3,"r":3},"b":{"q":4,"r":3}}]})");
    return Map::load(input);
}

}  // namespace zalvek::fuzzing
