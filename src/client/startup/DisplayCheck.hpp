#pragma once

#include <SDL.h>

#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace zalvek {

inline constexpr const char* noDisplay =
    "Keine Anzeige gefunden (DISPLAY oder WAYLAND_DISPLAY setzen; fuer Tests SDL_VIDEODRIVER=dummy)";

namespace detail {

inline bool setInEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace detail

// Without a display SDL falls back to a video driver that shows nothing, and the run would go
// on invisibly and never end. Before SDL starts: no X or Wayland display named and no video
// driver asked for ends the start. The dummy and offscreen drivers stay usable when
// SDL_VIDEODRIVER names them.
inline void requireDisplayNamed() {
#if defined(__unix__) && !defined(__APPLE__)
    if (!detail::setInEnvironment("DISPLAY") && !detail::setInEnvironment("WAYLAND_DISPLAY") &&
        !detail::setInEnvironment("SDL_VIDEODRIVER")) {
        throw std::runtime_error(noDisplay);
    }
#endif
}

// After SDL has started: a named display that could not be opened left SDL on such a driver.
inline void requireDisplayOpened() {
    if (detail::setInEnvironment("SDL_VIDEODRIVER")) {
        return;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view name = driver != nullptr ? driver : "";
    if (name == "offscreen" || name == "dummy") {
        throw std::runtime_error(noDisplay);
    }
}

}  // namespace zalvek
