/*
 * Applies the input as a parameters file to three cities that differ only in their ids, then
 * compares them with an untouched original if the file was refused. A partial change aborts the
 * process, which the fuzzer reports as a crash.
 */
#include "Cities.hpp"
#include "FuzzLoad.hpp"

#include <stdexcept>

namespace {

std::vector<zalvek::City> cityList() {
    std::vector<zalvek::City> cities(3);
    cities[0].id = "wien";
    cities[1].id = "graz";
    cities[2].id = "linz";
    return cities;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<zalvek::City> original = cityList();
    std::vector<zalvek::City> cities = original;
    bool applied = true;
    zalvek::fuzzing::loadFile(data, size, [&](const std::filesystem::path& path) {
        // Stays false when applyCityParameters throws, which marks the file as refused. If this
        // function is never called, the flag keeps its initial true and nothing is compared.
        applied = false;
        zalvek::applyCityParameters(cities, path);
        applied = true;
    });
    // A refused file must leave every city as it was.
    if (!applied) {
        for (std::size_t i = 0; i < cities.size(); ++i) {
            if (cities[i].sizeClass != original[i].sizeClass || cities[i].industry != original[i].industry ||
                cities[i].infrastructure != original[i].infrastructure ||
                cities[i].fortification != original[i].fortification ||
                cities[i].population != original[i].population) {
                std::abort();
            }
        }
    }
    return 0;
}
