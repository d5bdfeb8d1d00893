#pragma once

// The window's last size, position and full-screen state, kept between interactive runs in
// $XDG_CONFIG_HOME/zalvek/settings.json (default ~/.config/zalvek/settings.json).

#include "startup/WindowSize.hpp"

#include <algorithm>
#include <filesystem>
#include <optional>

struct SDL_Window;

namespace zalvek {

struct WindowPlacement {
    WindowSize size = startWindowSize;
    std::optional<int> x;  // none: centred
    std::optional<int> y;
    bool fullscreen = false;
};

// The placement with its size grown to at least `minimum` on each side.
inline WindowPlacement atLeast(WindowPlacement placement, WindowSize minimum) {
    placement.size = {std::max(placement.size.width, minimum.width), std::max(placement.size.height, minimum.height)};
    return placement;
}

// The settings file's path; none without XDG_CONFIG_HOME or HOME.
std::optional<std::filesystem::path> settingsPath();

// The kept placement; none when there is no file, and none with a warning line when the file
// cannot be read, is no settings document, or holds a size outside the window sizes.
std::optional<WindowPlacement> loadPlacement(const std::filesystem::path& path);

// Writes the placement, creating the folder; a failure only logs a warning.
void savePlacement(const std::filesystem::path& path, const WindowPlacement& placement);

// The window's placement now. In full screen the size and position are those of the window
// before, which `windowed` holds, as full screen ends there.
WindowPlacement currentPlacement(SDL_Window* window, const WindowPlacement& windowed);

// A position that leaves no part of the window on any display becomes centred, as a display
// that held it may be gone.
WindowPlacement onSomeDisplay(WindowPlacement placement);

// Where the window opens: at the size asked for, else as kept in the settings file (when given,
// which only interactive runs are), else at `fresh`; full screen when asked for or kept.
WindowPlacement startPlacement(const std::optional<std::filesystem::path>& settings, std::optional<WindowSize> asked,
                               bool fullscreen, WindowSize fresh = startWindowSize);

}  // namespace zalvek
