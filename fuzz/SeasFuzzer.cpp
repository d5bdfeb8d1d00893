/*
 * Loads each input as a seas file, then queries a point and two hexes, one with negative q.
 */
#include "FuzzLoad.hpp"
#include "Seas.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zalvek::fuzzing::loadFile(data, size, [](const std::filesystem::path& path) {
        const zalvek::Seas seas = zalvek::Seas::load(path);
        seas.at({540.5, -12});
        seas.atHex({-1, 3}, 8, 4);
        seas.containsHex({7, 0}, 8, 4);
    });
    return 0;
}
