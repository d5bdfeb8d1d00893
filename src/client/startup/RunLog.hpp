#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace zalvek {

// Where a run started from the desktop's menu keeps its log when no --log names a file: in
// the user's state folder, $XDG_STATE_HOME/zalvek/zalvek.log, by default under
// ~/.local/state (a relative XDG_STATE_HOME counts as unset). Empty without either variable.
inline std::filesystem::path runLogPath(const char* stateHome, const char* home) {
    if (stateHome != nullptr && std::filesystem::path(stateHome).is_absolute()) {
        return std::filesystem::path(stateHome) / "zalvek" / "zalvek.log";
    }
    if (home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "state" / "zalvek" / "zalvek.log";
    }
    return {};
}

// Opens a new log at the path, with its folder; the previous run's log is kept beside it with
// ".1" appended, replacing the one before. Answers whether the file is open.
inline bool openRunLog(std::ofstream& file, const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::filesystem::path previous = path;
    previous += ".1";
    std::filesystem::rename(path, previous, error);
    file.open(path, std::ios::out | std::ios::trunc);
    return file.is_open();
}

}  // namespace zalvek
