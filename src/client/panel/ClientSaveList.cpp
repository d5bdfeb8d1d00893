// The list of saves: F9 opens it in the place search's field, newest first with round and
// date; Up/Down choose, Enter loads, Escape closes.

#include "Client.hpp"
#include "drawing/Font.hpp"
#include "drawing/FrameColors.hpp"
#include "panel/PanelText.hpp"
#include "SaveFolder.hpp"

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace zalvek {

namespace {

constexpr std::size_t saveListRows = 8;
constexpr int saveRowHeight = PanelLayout::searchRowHeight;
// The columns of a row in characters of the panel font: the name ("AUTOSAVE-VORHER.JSON"), the
// state ("RUNDE 1000 - BEENDET") and the date, blanks between them.
constexpr std::size_t nameColumns = 22;
constexpr std::size_t stateColumns = 22;
constexpr std::size_t dateColumns = 16;
constexpr int characterWidth = 6;
constexpr int textInset = 12;
constexpr int rowWidth = static_cast<int>(nameColumns + stateColumns + dateColumns) * characterWidth + 2 * textInset;

std::string column(std::string value, std::size_t width) {
    value = shortened(value, width - 2);
    value.resize(width, ' ');
    return value;
}

// The list's row of a save; none for a file that is no save (another program's document in
// the folder, one cut off by a crash elsewhere).
std::optional<std::string> entryText(const SaveFile& file) {
    const std::optional<SaveSummary> summary = summarizeSave(file.path);
    if (!summary) {
        return std::nullopt;
    }
    const std::string state = "RUNDE " + std::to_string(summary->round) + (summary->finished ? " - BEENDET" : "");
    return column(upper(file.path.filename().string()), nameColumns) + column(state, stateColumns) +
           saveDate(file.written);
}

}  // namespace

bool saveKey(Client& client, const SDL_KeyboardEvent& key) {
    const bool control = (key.keysym.mod & KMOD_CTRL) != 0;
    const SDL_Keycode code = key.keysym.sym;
    if (code == SDLK_F5 || (control && code == SDLK_s)) {
        if (key.repeat == 0) {
            quickSave(client);
        }
        return true;
    }
    if (code == SDLK_F9 || (control && code == SDLK_l)) {
        openSaveList(client);
        return true;
    }
    return false;
}

void openSaveList(Client& client) {
    client.saves.list = {};
    if (!client.saves.folder) {
        client.movementMessage = "IN DIESEM MODUS WERDEN KEINE SPIELSTAENDE GELESEN";
        return;
    }
    for (const SaveFile& file : listSaves(*client.saves.folder)) {
        if (std::optional<std::string> text = entryText(file)) {
            client.saves.list.entries.push_back({file.path, std::move(*text)});
        }
    }
    client.saves.list.open = true;
}

void saveListKey(Client& client, const SDL_KeyboardEvent& key) {
    SaveList& list = client.saves.list;
    const SDL_Keycode code = key.keysym.sym;
    if (code == SDLK_ESCAPE || code == SDLK_F9) {
        list = {};
    } else if ((code == SDLK_UP || code == SDLK_DOWN) && !list.entries.empty()) {
        const std::size_t count = list.entries.size();
        list.chosen = (list.chosen + (code == SDLK_DOWN ? 1 : count - 1)) % count;
    } else if ((code == SDLK_RETURN || code == SDLK_KP_ENTER) && list.chosen < list.entries.size()) {
        const std::filesystem::path path = list.entries[list.chosen].path;
        list = {};
        try {
            loadSave(client, path);
        } catch (const std::exception& error) {
            SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "%s", error.what());
            client.movementMessage = error.what();
        }
    }
}

void renderSaveList(const Client& client, SDL_Renderer* renderer) {
    const SaveList& saveList = client.saves.list;
    if (!saveList.open) {
        return;
    }
    const PanelLayout parts = client.layout();
    const SDL_Rect field = parts.search;
    rect(renderer, field, frame::button);
    rect(renderer, {field.x + 2, field.y + 2, field.w - 4, field.h - 4}, frame::bar);
    text(renderer, field.x + textInset, field.y + 14, "SPIELSTAND LADEN", gold, 2);
    // The rows hang from the field's right edge, wide enough for all three columns.
    const int width = std::max(field.w, rowWidth);
    const int left = field.x + field.w - width;
    const int listTop = parts.searchListTop;
    if (saveList.entries.empty()) {
        rect(renderer, {left, listTop, width, saveRowHeight}, frame::bar);
        text(renderer, left + textInset, listTop + 7, "KEINE SPIELSTAENDE", muted, 1);
        return;
    }
    // The rows scroll so that the chosen one shows.
    const std::size_t first = saveList.chosen >= saveListRows ? saveList.chosen + 1 - saveListRows : 0;
    const std::size_t last = std::min(saveList.entries.size(), first + saveListRows);
    const int rows = static_cast<int>(last - first);
    rect(renderer, {left, listTop, width, rows * saveRowHeight + 4}, frame::bar);
    for (std::size_t i = first; i < last; ++i) {
        const bool chosen = i == saveList.chosen;
        const int y = listTop + 2 + static_cast<int>(i - first) * saveRowHeight;
        if (chosen) {
            rect(renderer, {left + 2, y, width - 4, saveRowHeight}, frame::button);
        }
        text(renderer, left + textInset, y + 7, saveList.entries[i].text, chosen ? gold : ink, 1);
    }
}

}  // namespace zalvek
