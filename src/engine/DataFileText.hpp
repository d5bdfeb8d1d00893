#pragma once

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

// Reading a data file and naming it in its errors, for loaders of every format.
namespace zalvek {

// Opens a data file for reading. A missing file, a directory or an unreadable file throws
// the given message followed by the path.
inline std::ifstream openDataFile(const std::filesystem::path& path, std::string_view message) {
    std::ifstream input;
    std::error_code error;
    if (!std::filesystem::is_directory(path, error)) {
        input.open(path, std::ios::binary);
    }
    if (!input.is_open()) {
        throw std::runtime_error(std::string(message) + path.string());
    }
    return input;
}

// The whole text of a data file; a file that cannot be opened or read throws the given message
// followed by the path.
inline std::string readDataFile(const std::filesystem::path& path, std::string_view message) {
    std::ifstream input = openDataFile(path, message);
    std::string text{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
    if (input.bad()) {
        throw std::runtime_error(std::string(message) + path.string());
    }
    return text;
}

// Loads the file at `path` with `load(path)`. A failure whose message does not name the file
// yet (the JSON library's errors, the content checks of most loaders) gets "path: " in front,
// so a start-up that a broken file ends says which file it was.
template <typename Load>
auto loadNamed(const std::filesystem::path& path, Load&& load) {
    try {
        return load(path);
    } catch (const std::bad_alloc&) {
        throw std::runtime_error(path.string() + ": Nicht genug Arbeitsspeicher zum Laden");
    } catch (const std::exception& error) {
        const std::string message = error.what();
        if (message.find(path.string()) != std::string::npos) {
            throw;
        }
        throw std::runtime_error(path.string() + ": " + message);
    }
}

}  // namespace zalvek
