#pragma once

#include <filesystem>
#include <system_error>

namespace zalvek {

// The data folder of a program in the folder `programFolder`: the folder "data" beside it, as
// in a build tree, else the folder its install layout puts the data in (`installedData`,
// relative to the program's folder: in a games layout "../share/games/zalvek"). Without
// either it answers the folder beside the program, which the start-up then reports missing.
inline std::filesystem::path findDataDirectory(const std::filesystem::path& programFolder,
                                               const std::filesystem::path& installedData) {
    const std::filesystem::path beside = programFolder / "data";
    std::error_code error;
    if (std::filesystem::is_directory(beside, error) || installedData.empty()) {
        return beside;
    }
    const std::filesystem::path installed = (programFolder / installedData).lexically_normal();
    return std::filesystem::is_directory(installed, error) ? installed : beside;
}

}  // namespace zalvek
