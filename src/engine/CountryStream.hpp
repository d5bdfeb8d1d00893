#pragma once

#include "Countries.hpp"

#include <optional>
#include <string_view>

namespace zalvek {

// The countries of a countries document read as it is parsed, without building the document:
// its arrays of points are most of the start-up's memory and time otherwise. Only documents of
// the usual shape are read so (the three top-level keys, the six area keys, each at most once,
// every value of its expected type and valid); for any other, and for any error, this gives
// nothing, and the caller reads the document whole, which reports what is wrong. What it gives
// equals what reading the whole document gives.
std::optional<Countries> streamCountries(std::string_view text);

}  // namespace zalvek
