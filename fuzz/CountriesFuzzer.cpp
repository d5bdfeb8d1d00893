/*
 * Loads each input as a countries file and, once loaded, looks up ordinary points and a corner of
 * the coordinate range.
 */
#include "Countries.hpp"
#include "FuzzLoad.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zalvek::fuzzing::loadFile(data, size, [](const std::filesystem::path& path) {
        const zalvek::Countries countries = zalvek::Countries::load(path);
        countries.at({16.37, 48.2});
        countries.at({-180, 90});
        countries.disputedAt({0, 0});
    });
    return 0;
}
