/*
 * Offers the same bytes to both overloads of loadCities, as a stream and as a file.
 */
#include "Cities.hpp"
#include "FuzzLoad.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zalvek::fuzzing::loadBoth(
        data, size, [](std::istream& input) { zalvek::loadCities(input); },
        [](const std::filesystem::path& path) { zalvek::loadCities(path); });
    return 0;
}
