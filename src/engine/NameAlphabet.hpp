#pragma once

#include <cstddef>
#include <string_view>

namespace zalvek {

// Names of units, unit types, objectives and cities are drawn with the built-in bitmap font,
// which has glyphs for exactly these characters.
inline constexpr std::string_view nameAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -.";

inline bool isDisplayName(std::string_view text, std::size_t maxLength) {
    return !text.empty() && text.size() <= maxLength &&
           text.find_first_not_of(nameAlphabet) == std::string_view::npos;
}

}  // namespace zalvek
