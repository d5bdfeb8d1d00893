/*
 * Finds the X server's dots per inch, from its resource string first and else from the screen's
 * measurements; 0 means unknown or another video driver.
 */
#include "startup/X11Density.hpp"

#include <SDL.h>
#include <X11/Xlib.h>

#include <cstring>

namespace zalvek {

double x11ServerDpi() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) {
        return 0;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return 0;
    }
    // The string belongs to the connection, so it is read before XCloseDisplay.
    const char* resources = XResourceManagerString(display);
    double dpi = resources != nullptr ? xftDpi(resources) : 0;
    const int screen = DefaultScreen(display);
    const int millimetres = DisplayWidthMM(display, screen);
    if (dpi <= 0 && millimetres > 0) {
        constexpr double millimetresPerInch = 25.4;
        // For example, 1920 pixels across 508 mm give 96.
        dpi = DisplayWidth(display, screen) * millimetresPerInch / millimetres;
    }
    XCloseDisplay(display);
    return dpi;
}

}  // namespace zalvek
