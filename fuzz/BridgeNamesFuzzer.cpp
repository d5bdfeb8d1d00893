#include "BridgeNames.hpp"
#include "FuzzLoad.hpp"
#include "Map.hpp"

// Bridge names live in the map document, so the input is a map document: where it loads as a
// map, its bridge names are read against that map.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zalvek::fuzzing::loadFile(data, size, [](const std::filesystem::path& path) {
        const zalvek::Map map = zalvek::Map::load(path);
        const zalvek::BridgeNames names = zalvek::BridgeNames::load(map, path);
        for (std::size_t river = 0; river <= map.rivers().size(); ++river) {
            names.at(river);
        }
    });
    return 0;
}
