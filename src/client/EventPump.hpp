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

}  // namespace zalvek
