#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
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

// The largest data file read: far above every document the data formats describe, far below
// what would exhaust memory. Map files may be larger, for the tile lists of large maps.
inline constexpr std::uintmax_t maxDataFileBytes = std::uintmax_t{256} << 20;
inline constexpr std::uintmax_t maxMapFileBytes = std::uintmax_t{1} << 30;

inline std::runtime_error fileTooLarge(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    return std::runtime_error(path.string() + ": Datei zu gross (hoechstens " + std::to_string(maxBytes >> 20) +
                              " MiB)");
}

// Whether `path` is a regular file, the only kind a data file may be: a directory, a device or
// a pipe (which might never end, or never start) is not. A regular file larger than `maxBytes`
// throws a message naming the limit.
inline bool isDataFile(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > maxBytes) {
        throw fileTooLarge(path, maxBytes);
    }
    return true;
}

// Opens a data file for reading. A missing file, anything but a regular file or an unreadable
// file throws the given message followed by the path; a file larger than `maxBytes` throws a
// message naming the limit.
inline std::ifstream openDataFile(const std::filesystem::path& path, std::string_view message,
                                  std::uintmax_t maxBytes = maxDataFileBytes) {
    std::ifstream input;
    if (isDataFile(path, maxBytes)) {
        input.open(path, std::ios::binary);
    }
    if (!input.is_open()) {
        throw std::runtime_error(std::string(message) + path.string());
    }
    return input;
}

// The whole text of a data file, read up to the limit only (a file that grows while it is read
// is cut off there and refused); a file that cannot be opened or read throws as openDataFile.
inline std::string readDataFile(const std::filesystem::path& path, std::string_view message,
                                std::uintmax_t maxBytes = maxDataFileBytes) {
    std::ifstream input = openDataFile(path, message, maxBytes);
    std::string text;
    std::error_code error;
    text.reserve(static_cast<std::size_t>(std::min(std::filesystem::file_size(path, error), maxBytes)) + 1);
    constexpr std::size_t chunk = std::size_t{1} << 20;
    while (input) {
        const std::size_t size = text.size();
        text.resize(size + chunk);
        input.read(text.data() + size, static_cast<std::streamsize>(chunk));
        text.resize(size + static_cast<std::size_t>(input.gcount()));
        if (text.size() > maxBytes) {
            throw fileTooLarge(path, maxBytes);
        }
    }
    if (input.bad()) {
        throw std::runtime_error(std::string(message) + path.string());
    }
    return text;
}

// Loads the file at `path` with `load(path)`. A failure whose message does not name the file
// yet (the JSON library's errors, the content checks of most loaders) gets "path: " in front,
// so a start-up that a broken file ends says which file it was; the JSON library's English
// errors follow a German statement of what is wrong, as a detail.
template <typename Load>
auto loadNamed(const std::filesystem::path& path, Load&& load) {
    try {
        return load(path);
    } catch (const std::bad_alloc&) {
        throw std::runtime_error(path.string() + ": Nicht genug Arbeitsspeicher zum Laden");
    } catch (const nlohmann::json::parse_error& error) {
        throw std::runtime_error(path.string() + ": Kein gueltiges JSON-Dokument (" + error.what() + ")");
    } catch (const nlohmann::json::exception& error) {
        throw std::runtime_error(path.string() + ": Daten nicht im erwarteten Aufbau (" + error.what() + ")");
    } catch (const std::exception& error) {
        const std::string message = error.what();
        if (message.find(path.string()) != std::string::npos) {
            throw;
        }
        throw std::runtime_error(path.string() + ": " + message);
    }
}

}  // namespace zalvek
