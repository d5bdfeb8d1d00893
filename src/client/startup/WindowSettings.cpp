/*
 * Carries the window's placement between runs as a JSON document with one "window" object.
 * startPlacement decides where the window opens: it reads the document through loadPlacement and
 * passes the result through onSomeDisplay. In the other direction currentPlacement reads the live
 * window into the same struct, which savePlacement writes. Nothing is kept between calls;
 * placements travel by value.
 */
#include "startup/WindowSettings.hpp"

#include <SDL.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

namespace zalvek {

namespace {

void warn(const std::filesystem::path& path, const std::string& reason) {
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Einstellungen in %s ignoriert: %s", path.string().c_str(),
                reason.c_str());
}

// Both bounds are inclusive: 1000x800 and 16384x16384 pass, 999x800 does not.
bool validSize(const WindowSize& size) {
    return size.width >= minimumWindowSize.width && size.height >= minimumWindowSize.height &&
           size.width <= largestWindowSide && size.height <= largestWindowSide;
}

}  // namespace

std::optional<std::filesystem::path> settingsPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // An empty or relative value falls through to HOME, as the folder must not depend on the
    // working directory.
    if (config != nullptr && *config == '/') {
        return std::filesystem::path(config) / "zalvek" / "settings.json";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".config" / "zalvek" / "settings.json";
    }
    return std::nullopt;
}

std::optional<WindowPlacement> loadPlacement(const std::filesystem::path& path) {
    std::error_code error;
    // With an error code the query does not throw; a path that cannot be examined counts as absent
    // and gives no warning.
    if (!std::filesystem::exists(path, error)) {
        return std::nullopt;
    }
    std::ifstream input(path);
    if (!input) {
        warn(path, "nicht lesbar");
        return std::nullopt;
    }
    try {
        const nlohmann::json document = nlohmann::json::parse(input);
        const nlohmann::json& window = document.at("window");
        WindowPlacement placement;
        placement.size = {window.at("width").get<int>(), window.at("height").get<int>()};
        // A position counts only as a pair; a lone x or y is ignored and the window is centred.
        if (window.contains("x") && window.contains("y")) {
            placement.x = window.at("x").get<int>();
            placement.y = window.at("y").get<int>();
        }
        // A missing key means windowed, but a value of another type throws and discards the whole
        // document.
        placement.fullscreen = window.value("fullscreen", false);
        if (!validSize(placement.size)) {
            warn(path, "Fenstergroesse " + std::to_string(placement.size.width) + "x" +
                           std::to_string(placement.size.height) + " ausserhalb der moeglichen Groessen");
            return std::nullopt;
        }
        return placement;
    } catch (const nlohmann::json::exception& failure) {
        warn(path, failure.what());
        return std::nullopt;
    }
}

void savePlacement(const std::filesystem::path& path, const WindowPlacement& placement) {
    nlohmann::json window = {
        {"width", placement.size.width}, {"height", placement.size.height}, {"fullscreen", placement.fullscreen}};
    if (placement.x && placement.y) {
        window["x"] = *placement.x;
        window["y"] = *placement.y;
    }
    std::error_code error;
    // The error is not examined here: without the folder the stream below fails to open, and the
    // check after flush() reports it.
    std::filesystem::create_directories(path.parent_path(), error);
    // A whole file or none: written beside it, then moved over it.
    const std::filesystem::path written = path.string() + ".neu";
    {
        std::ofstream output(written, std::ios::out | std::ios::trunc);
        output << nlohmann::json{{"window", window}}.dump(2) << "\n";
        // Flushing brings a failed write to light before the rename, so the previous settings stay
        // in place. The enclosing block closes the file before it is moved.
        if (!output.flush()) {
            SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Einstellungen nicht gespeichert: %s", path.string().c_str());
            return;
        }
    }
    std::filesystem::rename(written, path, error);
    if (error) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Einstellungen nicht gespeichert: %s", path.string().c_str());
    }
}

WindowPlacement currentPlacement(SDL_Window* window, const WindowPlacement& windowed) {
    WindowPlacement placement = windowed;
    // The SDL constant contains the bit of plain full screen too, so testing for any common bit
    // covers both kinds.
    placement.fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (!placement.fullscreen) {
        SDL_GetWindowSize(window, &placement.size.width, &placement.size.height);
        int x = 0;
        int y = 0;
        SDL_GetWindowPosition(window, &x, &y);
        // Window managers place a new window's frame where it asks to be, so the frame's corner is
        // kept, not the drawing area's.
        int top = 0;
        int left = 0;
        // Where the border sizes cannot be had, zero offsets leave the drawing area's corner as
        // the position.
        if (SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr) != 0) {
            top = 0;
            left = 0;
        }
        // A drawing area at 110, 137 with a left border of 10 and a top border of 37 is kept as
        // 100, 100.
        placement.x = x - left;
        placement.y = y - top;
    }
    return placement;
}

WindowPlacement onSomeDisplay(WindowPlacement placement) {
    if (!placement.x || !placement.y) {
        return placement;
    }
    const SDL_Rect window{*placement.x, *placement.y, placement.size.width, placement.size.height};
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect bounds;
        // One shared pixel is enough: on a display starting at 0, a window 1280 wide still counts
        // at x = -1279 but not at -1280. A display without readable bounds is passed over.
        if (SDL_GetDisplayBounds(display, &bounds) == 0 && SDL_HasIntersection(&window, &bounds)) {
            return placement;
        }
    }
    placement.x.reset();
    placement.y.reset();
    return placement;
}

WindowPlacement startPlacement(const std::optional<std::filesystem::path>& settings, std::optional<WindowSize> asked,
                               bool fullscreen, WindowSize fresh) {
    WindowPlacement placement;
    placement.size = fresh;
    // A size asked for bypasses the file entirely, so the kept position and full-screen state do
    // not apply either.
    if (asked) {
        placement.size = *asked;
    } else if (settings) {
        if (const std::optional<WindowPlacement> kept = loadPlacement(*settings)) {
            placement = onSomeDisplay(*kept);
        }
    }
    // The argument can only switch full screen on; false leaves a kept full screen as it is.
    placement.fullscreen = placement.fullscreen || fullscreen;
    return placement;
}

}  // namespace zalvek
