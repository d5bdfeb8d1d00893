/*
 * Loads each input as a map from a stream and from a file, demanding matching outcomes.
 */
#include "FuzzLoad.hpp"
#include "Map.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zalvek::fuzzing::loadBoth(
        data, size, [](std::istream& input) { zalvek::Map::load(input); },
        [](const std::filesystem::path& path) { zalvek::Map::load(path); });
    return 0;
}
