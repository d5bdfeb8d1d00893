#pragma once

#include "Hex.hpp"

#include <SDL.h>

// Input events filled in the way SDL delivers them, for the built-in checks and the tests that
// drive a client through its event handler. Screen positions are truncated to whole pixels.
namespace zalvek {

inline SDL_Event keyEvent(SDL_Keycode key, bool repeat = false) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = key;
    return event;
}

// A press or release (`type`) of one single click.
inline SDL_Event buttonEvent(Uint32 type, Uint8 button, Point at) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = static_cast<Sint32>(at.x);
    event.button.y = static_cast<Sint32>(at.y);
    return event;
}

inline SDL_Event motionEvent(Point to, Point relative = {0, 0}) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = static_cast<Sint32>(to.x);
    event.motion.y = static_cast<Sint32>(to.y);
    event.motion.xrel = static_cast<Sint32>(relative.x);
    event.motion.yrel = static_cast<Sint32>(relative.y);
    return event;
}

// Whole wheel steps to the right (x) and away from the user (y); `flipped` is the direction
// SDL reports for natural scrolling.
inline SDL_Event wheelEvent(int x, int y, bool flipped = false) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.x = x;
    event.wheel.y = y;
    event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return event;
}

inline SDL_Event windowEvent(Uint8 kind, int data1 = 0, int data2 = 0) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    event.window.data1 = data1;
    event.window.data2 = data2;
    return event;
}

}  // namespace zalvek
