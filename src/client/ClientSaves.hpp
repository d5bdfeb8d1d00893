#pragma once

#include "SaveGame.hpp"

#include <SDL.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zalvek {

class Client;

// F9's list of saves in the place search's field, newest first (panel/ClientSaveList).
struct SaveList {
    struct Entry {
        std::filesystem::path path;
        std::string text;  // name, round and date as the list shows them
    };
    bool open = false;
    std::vector<Entry> entries;
    std::size_t chosen = 0;
};

// What a client keeps of its saves.
struct ClientSaves {
    // Where saves go and come from; none in the runs that write nothing (the checks, the
    // screenshot, the benchmarks).
    std::optional<std::filesystem::path> folder;
    std::string programVersion;  // written into every save
    SaveList list;
    std::optional<std::size_t> savedEvents;  // the battle's event count last saved or loaded
};

// The start's saves: the folder of $XDG_DATA_HOME when the run `writes`; then the save to
// begin with (--resume: the autosave, else `load` unless empty), which throws its message when
// it does not load, or else the footer's offer of an undecided autosave.
void startSaves(Client& client, const std::string& programVersion, bool writes, bool resume,
                const std::filesystem::path& load);
// The world a save must belong to.
SaveWorld saveWorld(const Client& client);
// Writes the battle to the file, the old one kept as backup on request; a failure is logged and
// shown in the footer and the battle goes on. Answers whether it was written.
bool saveTo(Client& client, const std::filesystem::path& path, bool keepBackup);
void quickSave(Client& client);
// The autosave at the end of Blue's turn; at the window's close only a battle that changed
// since it began or was last saved or loaded, so that an untouched start keeps the autosave.
void autosave(Client& client);
void autosaveOnClose(Client& client);
// Reads the save whole, then replaces the running battle and view with it; a save that does
// not load throws its message and leaves everything as it was.
void loadSave(Client& client, const std::filesystem::path& path);
// Loads the folder's autosave, or its backup with a warning when the autosave does not load
// (a disk fault, a foreign file): at most one turn is lost. Throws the autosave's message when
// neither loads.
void resumeAutosave(Client& client, const std::filesystem::path& folder);
// On a start with an autosave of an undecided battle, the footer offers to go on with it.
void offerResume(Client& client);

// F5 or Ctrl+S saves, F9 or Ctrl+L opens the list; false for every other key.
bool saveKey(Client& client, const SDL_KeyboardEvent& key);
void openSaveList(Client& client);
// Up/Down choose, Enter loads the chosen save, Escape or F9 close the list.
void saveListKey(Client& client, const SDL_KeyboardEvent& key);
void renderSaveList(const Client& client, SDL_Renderer* renderer);

}  // namespace zalvek
