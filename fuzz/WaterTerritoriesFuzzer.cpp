/*
 * Loads each fuzz input as a water territories file against one small fixed world, then queries
 * fields on and around its grid. The world is built once and shared by all inputs; only the
 * territories are loaded anew.
 */
#include "Countries.hpp"
#include "FuzzLoad.hpp"
#include "Map.hpp"
#include "WaterTerritories.hpp"

#include <sstream>

namespace {

// An 8 x 4 world with a lake and a coast, and two countries to own its waters.
struct World {
    zalvek::Map map;
    zalvek::Countries countries;
};

World makeWorld() {
    std::istringstream map(R"({"schema_version":3,"width":8,"height":4,"name":"W","layout":"odd-r",)"
                           R"("wrap_horizontal":true,"kind":"world","terrain_rows":["w8","p2w2p4","p3w1p4","w8"],)"
                           R"("river_edges":[]})");
    const std::filesystem::path countries = zalvek::fuzzing::fuzzDirectory() / "zalvek-fuzz-countries.json";
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded below. The two countries split the globe at longitude 0.
    std::ofstream(countries) << R"({"schema_version":1,"countries":[)"
                                R"({"id":"AAA","name":"A","polygons":[[[[-180,-90],[0,-90],[0,90],[-180,90]]]]},)"
                                R"({"id":"BBB","name":"B","polygons":[[[[0,-90],[180,-90],[180,90],[0,90]]]]}]})";
    World world{zalvek::Map::load(map), zalvek::Countries::load(countries)};
    std::filesystem::remove(countries);
    return world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const World world = makeWorld();
    zalvek::fuzzing::loadFile(data, size, [](const std::filesystem::path& path) {
        const auto waters = zalvek::WaterTerritories::load(world.map, world.countries, path);
        // Goes past the 8 x 4 grid on every side: row 3, for instance, is shifted by 3 / 2 = 1 and
        // holds q from -1 to 6.
        for (int r = -1; r <= 4; ++r) {
            for (int q = -3; q <= 9; ++q) {
                const auto owner = waters.atHex({q, r}, 8, 4);
                // An owner indexes the country entries; aborting makes an index out of range count
                // as a crash.
                if (owner && *owner >= world.countries.entries.size()) {
                    std::abort();
                }
                waters.isMarineAtHex({q, r}, 8, 4);
                waters.isInteriorAtHex({q, r}, 8, 4);
            }
        }
    });
    return 0;
}
