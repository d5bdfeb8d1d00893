#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace zalvek {

// A JSON number as int, a fraction truncated toward zero. Numbers beyond the range of int
// become the smallest int, which names no field and no table entry, instead of the undefined
// result of converting them; a value that is no number fails with the JSON library's error.
inline int truncatedInteger(const nlohmann::json& value) {
    const double number = std::trunc(value.get<double>());
    if (!(number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(number);
}

}  // namespace zalvek
