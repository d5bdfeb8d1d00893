// The place search: F opens a one-line field in the header that finds countries, cities,
// seas, lakes and rivers by any form of their name; Enter goes to the chosen one.

#include "Client.hpp"
#include "drawing/Font.hpp"
#include "drawing/FrameColors.hpp"

#include <cstdio>

namespace zalvek {

namespace {

// Passed to findPlaces as its limit; the drawing below does not scroll and gives a row to each
// match it finds in the list.
constexpr std::size_t searchListRows = 8;
constexpr std::size_t searchQueryLength = 28;
constexpr int searchRowHeight = PanelLayout::searchRowHeight;

// The characters names are written in: letters, digits, blank, hyphen and full stop.
std::optional<char> queryCharacter(SDL_Keycode key) {
    // SDL's codes for these keys equal their ASCII characters, so the cast yields the character
    // itself, letters in lower case whatever Shift does. Keypad digits have other codes and are
    // not taken.
    if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9) || key == SDLK_SPACE ||
        key == SDLK_MINUS || key == SDLK_PERIOD) {
        return static_cast<char>(key);
    }
    return std::nullopt;
}

}  // namespace

void Client::openPlaceSearch() {
    // Drops the query, matches and choice of an earlier search before the field opens.
    placeSearch = {};
    placeSearch.open = true;
}

void Client::placeSearchKey(const SDL_KeyboardEvent& key) {
    PlaceSearchField& field = placeSearch;
    const SDL_Keycode code = key.keysym.sym;
    if (code == SDLK_ESCAPE) {
        field = {};
        return;
    }
    if (code == SDLK_RETURN || code == SDLK_KP_ENTER) {
        // Also covers an empty list: Enter then does nothing and the field stays as it is.
        if (field.chosen < field.matches.size()) {
            // A copy, because the reset on the next line destroys the matches it comes from.
            const PlaceMatch match = field.matches[field.chosen];
            field = {};
            focusPlace(match);
        }
        return;
    }
    if (code == SDLK_UP || code == SDLK_DOWN) {
        if (!field.matches.empty()) {
            const std::size_t count = field.matches.size();
            // Up adds count - 1 since the index is unsigned and must not go below zero. With 5
            // matches, Up from 0 gives 4 and Down from 4 gives 0. The check for an empty list
            // keeps the modulo from dividing by zero.
            field.chosen = (field.chosen + (code == SDLK_DOWN ? 1 : count - 1)) % count;
        }
        return;
    }
    if (code == SDLK_BACKSPACE) {
        if (!field.query.empty()) {
            field.query.pop_back();
        }
    } else if (const std::optional<char> c = queryCharacter(code); c && field.query.size() < searchQueryLength) {
        field.query += *c;
    } else {
        // Other keys, and characters beyond the full length, leave before the search, so matches
        // and choice stand.
        return;
    }
    field.matches = findPlaces(field.query,
                               {world.cities, world.countries.entries, world.seas.areas(), world.lakes.areas(),
                                world.riverNames.names()},
                               searchListRows);
    // The new list may be shorter than the old index, so the choice returns to the first row.
    field.chosen = 0;
}

// A match holds only an index into the list of its kind, so these must be the same lists
// placeSearchKey hands to findPlaces; at() throws if an index does not fit.
std::string Client::placeMatchText(const PlaceMatch& match) const {
    const std::string alias = match.alias.empty() ? "" : " (" + match.alias + ")";
    switch (match.kind) {
    case PlaceMatch::Kind::Country: {
        const Country& country = world.countries.entries.at(match.index);
        return "LAND   " + country.name + alias + " - " + country.id;
    }
    case PlaceMatch::Kind::Sea:
        return "MEER   " + world.seas.areas().at(match.index).name;
    case PlaceMatch::Kind::Lake:
        return "SEE    " + world.lakes.areas().at(match.index).name;
    case PlaceMatch::Kind::River:
        return "FLUSS  " + world.riverNames.names().at(match.index);
    case PlaceMatch::Kind::City:
        break;
    }
    const City& city = world.cities.at(match.index);
    // Stays empty for a population of zero or less. 1260000 becomes "1.3 MIO", 999999 stays
    // "999999 EINW.".
    char population[32] = "";
    if (city.population >= 1000000) {
        std::snprintf(population, sizeof population, "  %.1f MIO", static_cast<double>(city.population) / 1e6);
    } else if (city.population > 0) {
        std::snprintf(population, sizeof population, "  %lld EINW.", static_cast<long long>(city.population));
    }
    return "STADT  " + city.name + alias + population;
}

void Client::renderPlaceSearch(SDL_Renderer* renderer) const {
    if (!placeSearch.open) {
        return;
    }
    const PanelLayout parts = layout();
    const SDL_Rect field = parts.search;
    const int searchLeft = field.x;
    const int boxWidth = field.w;
    rect(renderer, field, frame::button);
    rect(renderer, {searchLeft + 2, field.y + 2, boxWidth - 4, field.h - 4}, frame::bar);
    text(renderer, searchLeft + 12, field.y + 14, "SUCHE: " + placeSearch.query + "_", gold, 2);
    const int listTop = parts.searchListTop;
    if (placeSearch.matches.empty()) {
        // An empty query has found nothing yet, so it gets no message.
        if (!placeSearch.query.empty()) {
            rect(renderer, {searchLeft, listTop, boxWidth, searchRowHeight}, frame::bar);
            text(renderer, searchLeft + 12, listTop + 7, "KEIN TREFFER", muted, 1);
        }
        return;
    }
    const int rows = static_cast<int>(placeSearch.matches.size());
    // The 4 extra pixels leave 2 above and 2 below the rows: three rows make 3 * 22 + 4 = 70.
    rect(renderer, {searchLeft, listTop, boxWidth, rows * searchRowHeight + 4}, frame::bar);
    for (int row = 0; row < rows; ++row) {
        const bool chosen = static_cast<std::size_t>(row) == placeSearch.chosen;
        const int y = listTop + 2 + row * searchRowHeight;
        if (chosen) {
            rect(renderer, {searchLeft + 2, y, boxWidth - 4, searchRowHeight}, frame::button);
        }
        text(renderer, searchLeft + 12, y + 7, placeMatchText(placeSearch.matches[static_cast<std::size_t>(row)]),
             chosen ? gold : ink, 1);
    }
}

}  // namespace zalvek
