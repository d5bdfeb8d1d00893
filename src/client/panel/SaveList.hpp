#pragma once

#include <SDL.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace zalvek {

class Client;

// F9's list of saves in the place search's field, newest first.
struct SaveList {
    struct Entry {
        std::filesystem::path path;
        std::string text;  // name, round and date as the list shows them
    };
    bool open = false;
    std::vector<Entry> entries;
    std::size_t chosen = 0;
};

// F5 or Ctrl+S saves, F9 or Ctrl+L opens the list; false for every other key.
bool saveKey(Client& client, const SDL_KeyboardEvent& key);
void openSaveList(Client& client);
// Up/Down choose, Enter loads the chosen save, Escape or F9 close the list.
void saveListKey(Client& client, const SDL_KeyboardEvent& key);
void renderSaveList(const Client& client, SDL_Renderer* renderer);

}  // namespace zalvek
