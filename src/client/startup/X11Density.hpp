#pragma once

// The density an X server gives its screen, for displays whose monitors do not tell SDL their
// size (virtual and remote X servers): the desktop's font density when it sets one, else the
// screen's pixels per inch.

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <string_view>

namespace zalvek {

// The value of "Xft.dpi" in an X resource listing ("name:\tvalue" lines); 0 without a positive one.
inline double xftDpi(std::string_view resources) {
    constexpr std::string_view name = "Xft.dpi:";
    for (std::size_t start = 0; start < resources.size();) {
        const std::size_t end = std::min(resources.find('\n', start), resources.size());
        std::string_view line = resources.substr(start, end - start);
        start = end + 1;
        if (!line.starts_with(name)) {
            continue;
        }
        line.remove_prefix(name.size());
        line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
        double value = 0;
        const auto [last, error] = std::from_chars(line.data(), line.data() + line.size(), value);
        return error == std::errc() && value > 0 ? value : 0;
    }
    return 0;
}

// The X server's density in dots per inch; 0 under another video driver or without a server.
double x11ServerDpi();

}  // namespace zalvek
