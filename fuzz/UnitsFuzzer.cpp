/*
 * Loads each input as an army against a world map and then an operational map, demanding that the
 * stream and path loaders agree on both.
 */
#include "Army.hpp"
#include "CombatMaps.hpp"
#include "FuzzLoad.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const zalvek::Map maps[] = {zalvek::fuzzing::worldMap(), zalvek::fuzzing::operationMap()};
    for (const zalvek::Map& map : maps) {
        zalvek::fuzzing::loadBoth(
            data, size, [&](std::istream& input) { zalvek::Army::load(map, input); },
            [&](const std::filesystem::path& path) { zalvek::Army::load(map, path); });
    }
    return 0;
}
