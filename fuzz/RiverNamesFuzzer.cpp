/*
 * Loads each input as river names for one fixed map, then looks up every river index.
 */
#include "FuzzLoad.hpp"
#include "Map.hpp"
#include "RiverNames.hpp"

#include <sstream>

namespace {

// A 5 x 3 world with six river edges, one across the seam.
zalvek::Map riverMap() {
    // The counts in each row must add up to the width: c2w1p2 gives 2 + 1 + 2 = 5.
    std::istringstream input(R"({"schema_version":3,"width":5,"height":3,"name":"W","layout":"odd-r",)"
                             R"("wrap_horizontal":true,"kind":"world","terrain_rows":["p5","c2w1p2","p5"],)"
                             R"("river_edges":[],"river_rows":["d1a3b1","b1a4","b5"]})");
    return zalvek::Map::load(input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const zalvek::Map map = riverMap();
    zalvek::fuzzing::loadFile(data, size, [](const std::filesystem::path& path) {
        const zalvek::RiverNames names = zalvek::RiverNames::load(map, path);
        // The bound is inclusive, so the last lookup is one past the final river.
        for (std::size_t river = 0; river <= map.rivers().size(); ++river) {
            names.at(river);
        }
    });
    return 0;
}
