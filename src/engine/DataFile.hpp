#pragma once

#include "BoundedInteger.hpp"
#include "DataFileText.hpp"
#include "SplitJsonParse.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace zalvek {

// Reads a whole data file and parses it as strict JSON; reading the text first keeps parsing
// of the large geography documents fast, and their large arrays are parsed on threads. JSON
// errors pass through unchanged.
inline nlohmann::json parseDataFile(const std::filesystem::path& path, std::string_view message) {
    return parseSplittingArrays(readDataFile(path, message));
}

// The value of a JSON integer within low..high; anything else throws the given message.
inline std::int64_t requireInteger(const nlohmann::json& value, std::int64_t low,
                                   std::int64_t high, const char* message) {
    const std::optional<std::int64_t> number = boundedInteger(value, low, high);
    if (!number) {
        throw std::runtime_error(message);
    }
    return *number;
}

}  // namespace zalvek
