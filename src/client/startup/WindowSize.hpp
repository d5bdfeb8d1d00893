#pragma once

// The size the window opens at, and the smallest size the layout of the window is made for.

#include <charconv>
#include <optional>
#include <string_view>

namespace zalvek {

struct WindowSize {
    int width;
    int height;
};

inline constexpr WindowSize startWindowSize{1280, 850};
inline constexpr WindowSize minimumWindowSize{1000, 800};
// Larger than any screen; guards the arithmetic of the layout.
inline constexpr int largestWindowSide = 16384;

// "WxH" with both sides from the minimum size up to the largest side; otherwise none.
inline std::optional<WindowSize> parseWindowSize(std::string_view text) {
    const std::size_t cross = text.find('x');
    if (cross == std::string_view::npos) {
        return std::nullopt;
    }
    const auto number = [](std::string_view digits) -> std::optional<int> {
        int value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (digits.empty() || digits.front() == '-' || error != std::errc() || end != digits.data() + digits.size()) {
            return std::nullopt;
        }
        return value;
    };
    const std::optional<int> width = number(text.substr(0, cross));
    const std::optional<int> height = number(text.substr(cross + 1));
    if (!width || !height || *width < minimumWindowSize.width || *height < minimumWindowSize.height ||
        *width > largestWindowSide || *height > largestWindowSide) {
        return std::nullopt;
    }
    return WindowSize{*width, *height};
}

}  // namespace zalvek
