#pragma once

#include <SDL.h>

namespace zalvek {

// Takes the next pending event. A mouse motion absorbs every motion queued directly behind it,
// so a drag moves the camera once per frame: the result carries the newest position and the
// summed relative motion.
inline bool pollMergedEvent(SDL_Event& event) {
    if (SDL_PollEvent(&event) == 0) {
        return false;
    }
    if (event.type != SDL_MOUSEMOTION) {
        return true;
    }
    SDL_Event next;
    while (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
           next.type == SDL_MOUSEMOTION) {
        SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION);
        next.motion.xrel += event.motion.xrel;
        next.motion.yrel += event.motion.yrel;
        event = next;
    }
    return true;
}

// Why a non-interactive mode (screenshot, checks, tour, benchmark) fails whose window was closed
// before it had done its job.
inline constexpr const char* windowClosedEarly = "Fenster vor dem Ende des Laufs geschlossen";

// Takes every pending event and tells whether one asked the program to quit; for frame loops
// that hand no events to the client.
inline bool quitRequested() {
    bool quit = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        quit = quit || event.type == SDL_QUIT;
    }
    return quit;
}

}  // namespace zalvek
