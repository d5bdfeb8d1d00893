#pragma once

#include <SDL.h>

#include <cstddef>

namespace zalvek {

class Client;

// The battle log box's scrolling: the entry at its top, and the wheel and keys that move it.
std::size_t logFirst(const Client& client);
// Negative counts scroll towards the oldest entry; reaching the newest follows new entries again.
void scrollLog(Client& client, long entries);
// Page Up/Down, Home and End while the log is open; false for every other key.
bool logKey(Client& client, SDL_Keycode key);

}  // namespace zalvek
