#pragma once

#include "ScratchFiles.hpp"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace zalvek::fuzzing {

// Memory-backed when available: every input is written to a file once.
inline std::filesystem::path fuzzDirectory() {
    const std::filesystem::path memory = "/dev/shm";
    return std::filesystem::is_directory(memory) ? memory : std::filesystem::temp_directory_path();
}

// Writes the input to this process's scratch file and returns its path.
inline const std::filesystem::path& writeInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path path = scratchPath(fuzzDirectory(), "zalvek-fuzz-", ".json");
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

// Feeds one input to a loader that reads a path; its JSON errors may pass through unwrapped.
template <typename PathLoad>
void loadFile(const std::uint8_t* data, std::size_t size, PathLoad pathLoad) {
    try {
        pathLoad(writeInput(data, size));
    } catch (const std::exception&) {
    }
}

// Feeds one input to a stream loader and, through a file, to the matching path loader. A loader
// may only fail with std::runtime_error, and the path loader must report exactly the stream
// loader's message behind the path, or succeed when the stream loader does.
template <typename StreamLoad, typename PathLoad>
void loadBoth(const std::uint8_t* data, std::size_t size, StreamLoad streamLoad, PathLoad pathLoad) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string streamError;
    try {
        std::istringstream input(text);
        streamLoad(input);
    } catch (const std::runtime_error& error) {
        streamError = error.what();
    }
    const std::filesystem::path& path = writeInput(data, size);
    std::string pathError;
    try {
        pathLoad(path);
    } catch (const std::runtime_error& error) {
        pathError = error.what();
    }
    const std::string expected = streamError.empty() ? "" : path.string() + ": " + streamError;
    if (pathError != expected) {
        std::abort();
    }
}

}  // namespace zalvek::fuzzing
