#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

namespace zalvek {

// The value when it is a JSON integer (written without fraction or exponent) within low..high,
// compared before any conversion so that huge values cannot wrap into the range.
inline std::optional<std::int64_t> boundedInteger(const nlohmann::json& value, std::int64_t low,
                                                  std::int64_t high) {
    if (value.is_number_unsigned()) {
        const std::uint64_t number = value.get<std::uint64_t>();
        if (high >= 0 && number <= static_cast<std::uint64_t>(high) &&
            (low <= 0 || number >= static_cast<std::uint64_t>(low))) {
            return static_cast<std::int64_t>(number);
        }
    } else if (value.is_number_integer()) {
        const std::int64_t number = value.get<std::int64_t>();
        if (number >= low && number <= high) {
            return number;
        }
    }
    return std::nullopt;
}

}  // namespace zalvek
