#pragma once

#include <SDL.h>

namespace zalvek {

// A window that another program destroys (XDestroyWindow, as `xdotool windowclose` does) ends
// the run like the window manager's close: SDL_QUIT is queued once, and from then on the X
// errors of every request on the gone window and its drawables are ignored instead of ending
// the process. With another video driver than X11 there is nothing to watch.

// Before SDL starts: the X error handler goes in first, because SDL puts back the handler it
// found when it closes its connections, and the errors of the teardown's requests on the gone
// window arrive only then. Until a window is watched it hands every error on.
void prepareWindowWatch();

// Once the renderer has made the window it keeps; the watch stays for the rest of the process.
void watchWindowDestruction(SDL_Window* window);

// Whether another program destroyed the watched window; a run that fails afterwards failed
// because of that, whatever its own message says.
bool windowDestroyedFromOutside();

}  // namespace zalvek
