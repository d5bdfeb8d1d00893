/*
 * Loads each input as an urban areas file and checks the centre of every cell.
 */
#include "FuzzLoad.hpp"
#include "UrbanAreas.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zalvek::fuzzing::loadFile(data, size, [](const std::filesystem::path& path) {
        const zalvek::UrbanAreas areas = zalvek::UrbanAreas::load(path);
        // Every field must name a centre or none.
        for (const auto& [key, centre] : areas.cells()) {
            if (centre < -1 || centre >= static_cast<int>(areas.cities().size())) {
                // Aborting ends the process, whereas loadFile() would swallow a standard
                // exception.
                std::abort();
            }
        }
    });
    return 0;
}
