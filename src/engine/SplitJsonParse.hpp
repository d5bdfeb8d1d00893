#pragma once

#include "WorkerThreads.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <iosfwd>
#include <string_view>

namespace zalvek {

// Arrays of the top-level object whose text is at least this long are parsed element by
// element on threads; smaller ones are not worth splitting.
inline constexpr std::size_t splitArrayBytes = std::size_t{1} << 18;

// Nesting of arrays and objects deeper than any data format needs. Deeper documents are refused
// before they are parsed, so that nothing recursive (copying, comparing, writing) ever meets one.
inline constexpr std::size_t maxJsonDepth = 32;

// Throws a message naming the limit when arrays and objects in the text nest deeper than
// `maxDepth`; brackets inside strings do not count.
void requireJsonDepth(std::string_view text, std::size_t maxDepth = maxJsonDepth);

// nlohmann::json::parse of the text, or of the whole stream, after the depth check.
nlohmann::json parseJson(std::string_view text);
nlohmann::json parseJson(std::istream& input);

// What parseJson(text) returns, with the elements of the top-level object's large
// arrays (at least `minimumBytes` of text) parsed on up to `threads` threads at once. The large
// geography files are such objects, and parsing them is most of the start-up. A document the
// split does not recognise, and every document with an error, is parsed whole, so that errors
// are the library's own. A document nested too deeply is refused as by requireJsonDepth.
nlohmann::json parseSplittingArrays(std::string_view text, unsigned threads = workerCount(),
                                    std::size_t minimumBytes = splitArrayBytes);

}  // namespace zalvek
