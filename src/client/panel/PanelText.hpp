#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// How the side panel breaks its longer texts into lines.
namespace zalvek {

// Breaks a text into lines of at most columns characters, at the last blank that fits when
// there is one after the first character; the blank at a break is dropped.
inline std::vector<std::string> wrapWords(std::string_view value, std::size_t columns) {
    std::vector<std::string> lines;
    while (!value.empty()) {
        std::size_t cut = std::min(columns, value.size());
        if (cut < value.size()) {
            const std::size_t blank = value.rfind(' ', cut);
            if (blank != std::string_view::npos && blank >= 1) {
                cut = blank;
            }
        }
        lines.emplace_back(value.substr(0, cut));
        value.remove_prefix(cut);
        if (!value.empty() && value.front() == ' ') {
            value.remove_prefix(1);
        }
    }
    return lines;
}

// A unit row's name: one line when it fits, else two, broken at the last blank that leaves a
// second line short enough, else after `columns` characters. Two lines hold every name the
// unit loader accepts.
inline std::vector<std::string> unitRowName(std::string_view name, std::size_t columns) {
    std::vector<std::string> lines = wrapWords(name, columns);
    if (lines.size() > 2) {
        lines = {std::string(name.substr(0, columns)), std::string(name.substr(columns, columns))};
    }
    return lines;
}

// A name in at most `columns` characters: whole when it fits, else cut so that "..." ends it.
inline std::string shortened(std::string_view name, std::size_t columns) {
    if (name.size() <= columns) {
        return std::string(name);
    }
    return std::string(name.substr(0, columns > 3 ? columns - 3 : 0)) + "...";
}

// Expected losses as the attack preview names them: "1-2", or "1" when both ends are equal.
inline std::string lossRange(int low, int high) {
    return low == high ? std::to_string(low) : std::to_string(low) + "-" + std::to_string(high);
}

}  // namespace zalvek
