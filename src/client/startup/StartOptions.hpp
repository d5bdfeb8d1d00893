#pragma once

#include <filesystem>
#include <string>

namespace zalvek {

// What the command line decided about the world data and the start focus.
struct StartOptions {
    std::filesystem::path dataDirectory;
    std::filesystem::path mapPath;
    bool customMap = false;  // --map given: only the map's own data beside it
    bool smoke = false;      // the start focus waits for the built-in checks
    std::string city;
    int unit = 0;  // 0: none
    std::string country;
    std::string battleAt;  // --battle-at: the city a generated battle starts around
};

}  // namespace zalvek
