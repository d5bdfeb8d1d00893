#pragma once

#include "Cities.hpp"
#include "Countries.hpp"
#include "drawing/Font.hpp"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace zalvek {

// One entry of the place search's list: a city or a country, by index into its list.
struct PlaceMatch {
    enum class Kind { Country, City };
    Kind kind = Kind::City;
    std::size_t index = 0;
};

// The places whose name contains the query in any letter case, countries also by their id:
// names that begin with the query come before names that only contain it; within each,
// countries come first in list order, then cities by population, largest first. A city name
// is listed once, for its largest city. At most `limit` entries; an empty query finds nothing.
inline std::vector<PlaceMatch> findPlaces(std::string_view query, const std::vector<City>& cities,
                                          const std::vector<Country>& countries, std::size_t limit) {
    std::vector<PlaceMatch> found;
    const std::string wanted = upper(std::string(query));
    if (wanted.empty()) {
        return found;
    }
    // 0: the name or id begins with the query, 1: the name contains it elsewhere.
    const auto rank = [&](const std::string& name) {
        const std::size_t at = upper(name).find(wanted);
        return at == 0 ? 0 : at == std::string::npos ? 2 : 1;
    };
    struct Candidate {
        int rank;
        PlaceMatch match;
        std::int64_t population;
    };
    std::vector<Candidate> candidates;
    for (std::size_t i = 0; i < countries.size(); ++i) {
        const int byName = rank(countries[i].name);
        const int byId = upper(countries[i].id).rfind(wanted, 0) == 0 ? 0 : 2;
        if (const int best = std::min(byName, byId); best < 2) {
            candidates.push_back({best, {PlaceMatch::Kind::Country, i}, 0});
        }
    }
    for (std::size_t i = 0; i < cities.size(); ++i) {
        if (const int r = rank(cities[i].name); r < 2) {
            candidates.push_back({r, {PlaceMatch::Kind::City, i}, cities[i].population});
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.rank != b.rank) {
            return a.rank < b.rank;
        }
        if (a.match.kind != b.match.kind) {
            return a.match.kind == PlaceMatch::Kind::Country;
        }
        return a.population > b.population;
    });
    std::unordered_set<std::string> cityNames;
    for (const Candidate& candidate : candidates) {
        if (found.size() == limit) {
            break;
        }
        if (candidate.match.kind == PlaceMatch::Kind::City &&
            !cityNames.insert(upper(cities[candidate.match.index].name)).second) {
            continue;
        }
        found.push_back(candidate.match);
    }
    return found;
}

}  // namespace zalvek
