#pragma once

#include "Cities.hpp"
#include "Countries.hpp"
#include "drawing/Font.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace zalvek {

// One entry of the place search's list: a country, city, sea, lake or river, by index into its
// list, and the other form of its name that the query found, if not the name itself.
struct PlaceMatch {
    enum class Kind { Country, City, Sea, Lake, River };
    Kind kind = Kind::City;
    std::size_t index = 0;
    std::string alias;
};

// The one-line search field: while open, every key goes to it and not to the map.
struct PlaceSearchField {
    bool open = false;
    std::string query;
    std::vector<PlaceMatch> matches;
    std::size_t chosen = 0;
};

// What the place search looks through; the waters are optional.
struct PlaceLists {
    std::span<const City> cities;
    std::span<const Country> countries;
    std::span<const Country> seas;
    std::span<const Country> lakes;
    std::span<const std::string> rivers;
};

// A name as the search compares it: upper case, with umlauts written as AE, OE, UE taken as
// the plain vowel, so that "Zurich", "Zuerich" and a local name without the umlaut meet.
inline std::string searchForm(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (const char c : upper(std::string(name))) {
        if (c == 'E' && !out.empty() && (out.back() == 'A' || out.back() == 'O' || out.back() == 'U')) {
            continue;
        }
        out += c;
    }
    return out;
}

// The places whose name or other name contains the query in any letter case and with umlauts
// typed as ae, oe, ue or without the e, countries also by their id: names equal to the query
// come first, then names that begin with it, then names that only contain it; within each, countries come first in list
// order, then cities by population, largest first, then seas, lakes and rivers in list order.
// A name is listed once per kind, a city's for its largest city. At most `limit` entries; an
// empty query finds nothing.
inline std::vector<PlaceMatch> findPlaces(std::string_view query, const PlaceLists& lists, std::size_t limit) {
    std::vector<PlaceMatch> found;
    const std::string wanted = searchForm(query);
    if (wanted.empty()) {
        return found;
    }
    // 0: the name is the query, 1: begins with it, 2: contains it elsewhere, 3: does not contain it.
    const auto rank = [&](const std::string& name) {
        const std::string form = searchForm(name);
        const std::size_t at = form.find(wanted);
        return form == wanted ? 0 : at == 0 ? 1 : at == std::string::npos ? 3 : 2;
    };
    struct Candidate {
        int rank;
        PlaceMatch match;
        std::int64_t population;
    };
    std::vector<Candidate> candidates;
    // The best rank of the name and its other forms, and the other form that gave it.
    const auto consider = [&](PlaceMatch::Kind kind, std::size_t index, const std::string& name,
                              std::span<const std::string> others, int floor, std::int64_t population) {
        int best = std::min(rank(name), floor);
        std::string alias;
        for (const std::string& other : others) {
            if (const int r = rank(other); r < best) {
                best = r;
                alias = other;
            }
        }
        if (best < 3) {
            candidates.push_back({best, {kind, index, alias}, population});
        }
    };
    for (std::size_t i = 0; i < lists.countries.size(); ++i) {
        const Country& country = lists.countries[i];
        const std::string id = upper(country.id);
        const std::string typed = upper(std::string(query));
        const int byId = id == typed ? 0 : id.rfind(typed, 0) == 0 ? 1 : 3;
        consider(PlaceMatch::Kind::Country, i, country.name, country.otherNames, byId, 0);
    }
    for (std::size_t i = 0; i < lists.cities.size(); ++i) {
        const City& city = lists.cities[i];
        consider(PlaceMatch::Kind::City, i, city.name, city.otherNames, 3, city.population);
    }
    const auto waters = [&](PlaceMatch::Kind kind, std::span<const Country> areas) {
        for (std::size_t i = 0; i < areas.size(); ++i) {
            if (!areas[i].polygons.empty()) {
                consider(kind, i, areas[i].name, {}, 3, 0);
            }
        }
    };
    waters(PlaceMatch::Kind::Sea, lists.seas);
    waters(PlaceMatch::Kind::Lake, lists.lakes);
    for (std::size_t i = 0; i < lists.rivers.size(); ++i) {
        consider(PlaceMatch::Kind::River, i, lists.rivers[i], {}, 3, 0);
    }
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.rank != b.rank) {
            return a.rank < b.rank;
        }
        if (a.match.kind != b.match.kind) {
            return a.match.kind < b.match.kind;
        }
        return a.population > b.population;
    });
    const auto nameOf = [&](const PlaceMatch& match) -> const std::string& {
        switch (match.kind) {
        case PlaceMatch::Kind::Country:
            return lists.countries[match.index].name;
        case PlaceMatch::Kind::City:
            return lists.cities[match.index].name;
        case PlaceMatch::Kind::Sea:
            return lists.seas[match.index].name;
        case PlaceMatch::Kind::Lake:
            return lists.lakes[match.index].name;
        default:
            return lists.rivers[match.index];
        }
    };
    std::unordered_set<std::string> listed;
    for (const Candidate& candidate : candidates) {
        if (found.size() == limit) {
            break;
        }
        const PlaceMatch& match = candidate.match;
        if (match.kind != PlaceMatch::Kind::Country &&
            !listed.insert(std::to_string(static_cast<int>(match.kind)) + upper(nameOf(match))).second) {
            continue;
        }
        found.push_back(match);
    }
    return found;
}

// The search over cities and countries alone.
inline std::vector<PlaceMatch> findPlaces(std::string_view query, const std::vector<City>& cities,
                                          const std::vector<Country>& countries, std::size_t limit) {
    return findPlaces(query, PlaceLists{cities, countries, {}, {}, {}}, limit);
}

}  // namespace zalvek
