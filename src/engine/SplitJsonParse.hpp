#pragma once

#include "WorkerThreads.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string_view>

namespace zalvek {

// Arrays of the top-level object whose text is at least this long are parsed element by
// element on threads; smaller ones are not worth splitting.
inline constexpr std::size_t splitArrayBytes = std::size_t{1} << 18;

// What nlohmann::json::parse(text) returns, with the elements of the top-level object's large
// arrays (at least `minimumBytes` of text) parsed on up to `threads` threads at once. The large
// geography files are such objects, and parsing them is most of the start-up. A document the
// split does not recognise, and every document with an error, is parsed whole, so that errors
// are the library's own.
nlohmann::json parseSplittingArrays(std::string_view text, unsigned threads = workerCount(),
                                    std::size_t minimumBytes = splitArrayBytes);

}  // namespace zalvek
