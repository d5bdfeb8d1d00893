#pragma once

#include "../engine/MapFixtures.hpp"
#include "Map.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <string>

namespace zalvek::testing {

// A world of plain fields, or without `wraps` a field map of them, with a random network of rivers:
// about one field edge in `oneIn` carries one, every seventh of them bridged, of width classes
// 1 to 3, so that rivers end, join, branch and close in loops, across the seam too.
inline Map riverNetwork(int width, int height, int oneIn, unsigned seed, bool wraps = true) {
    using nlohmann::json;
    json document{{"schema_version", wraps ? 3 : 1}, {"width", width}, {"height", height}, {"name", "Flussnetz"},
                  {"layout", "odd-r"}, {"wrap_horizontal", wraps}, {"river_edges", json::array()}};
    if (wraps) {
        std::string row = "p";
        row += std::to_string(width);
        document["kind"] = "world";
        document["terrain_rows"] = json::array();
        for (int r = 0; r < height; ++r) {
            document["terrain_rows"].push_back(row);
        }
    } else {
        document["tiles"] = json::array();
        for (int r = 0; r < height; ++r) {
            for (int c = 0; c < width; ++c) {
                document["tiles"].push_back({{"q", c - r / 2}, {"r", r}, {"terrain", "plain"}});
            }
        }
    }
    const Map plain = mapFrom(document.dump());
    const auto storage = [&](Hex h) { return h.r * width + plain.column(h); };
    unsigned state = seed;
    const auto next = [&] {
        state = state * 1103515245u + 12345u;
        return (state >> 16) & 0x7FFF;
    };
    int count = 0;
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            const Hex a = plain.hexAt(c, r);
            std::array<Hex, 6> around;
            const int n = plain.adjacent(a, around);
            for (int i = 0; i < n; ++i) {
                const Hex b = around[i];
                if (storage(b) <= storage(a) || next() % oneIn != 0) {
                    continue;
                }
                document["river_edges"].push_back({{"a", {{"q", a.q}, {"r", a.r}}},
                                                   {"b", {{"q", b.q}, {"r", b.r}}},
                                                   {"width_class", 1 + next() % 3},
                                                   {"bridge", ++count % 7 == 0}});
            }
        }
    }
    return mapFrom(document.dump());
}

}  // namespace zalvek::testing
