#pragma once

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// Scratch files and folders of a fuzzer process, named by its process id. They are removed when
// the process exits; those that a process left behind when it ended without exiting (a crash, a
// timeout, a kill) are removed when the next one names its own.
namespace zalvek::fuzzing {

inline std::vector<std::filesystem::path>& scratchPaths() {
    static std::vector<std::filesystem::path> paths;
    return paths;
}

// Removes the entries prefix + PID + suffix of `directory` whose process no longer runs.
inline void removeLeftScratch(const std::filesystem::path& directory, const std::string& prefix,
                              const std::string& suffix) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix)) {
            continue;
        }
        const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) {
            continue;
        }
        if (kill(static_cast<pid_t>(std::stol(digits)), 0) != 0 && errno == ESRCH) {
            std::filesystem::remove_all(entry.path(), error);
        }
    }
}

// The path prefix + this process's id + suffix in `directory`, removed when the process exits.
inline std::filesystem::path scratchPath(const std::filesystem::path& directory, const std::string& prefix,
                                         const std::string& suffix) {
    removeLeftScratch(directory, prefix, suffix);
    const std::filesystem::path path = directory / (prefix + std::to_string(getpid()) + suffix);
    if (scratchPaths().empty()) {
        std::atexit([] {
            for (const std::filesystem::path& scratch : scratchPaths()) {
                std::error_code error;
                std::filesystem::remove_all(scratch, error);
            }
        });
    }
    scratchPaths().push_back(path);
    return path;
}

}  // namespace zalvek::fuzzing
