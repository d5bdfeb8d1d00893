/*
 * Turns JSON city lists into City records, giving up a whole list at its first bad entry. Both
 * loadCities forms end in readCityList, which can also be called directly for an array already
 * parsed; the path form only opens the file and puts its path before the error.
 * applyCityParameters works on a list loaded earlier and finds its cities by id. It shares
 * readParameters with the list reader, so the same limits hold in both places.
 */
#include "Cities.hpp"

#include "BoundedInteger.hpp"
#include "DataFile.hpp"
#include "NameAlphabet.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

namespace zalvek {

namespace {

using nlohmann::json;

constexpr std::size_t maxCities = 100000;
constexpr std::size_t maxIdBytes = 64;
constexpr std::size_t maxNameLength = 80;

// Reads the optional parameter keys; an absent key keeps the city's value.
void readParameters(City& city, const json& entry) {
    // The range is checked as a 64-bit value before the cast to the target's type, so the bounds
    // given below must fit that type. For size_class, 4 is stored, while 5 or 2.0 throws with the
    // key in the message.
    const auto read = [&entry](const char* key, std::int64_t low, std::int64_t high, auto& target) {
        if (!entry.contains(key)) {
            return;
        }
        const std::optional<std::int64_t> number = boundedInteger(entry.at(key), low, high);
        if (!number) {
            throw std::runtime_error(std::string("Ungueltiger Stadtparameter: ") + key);
        }
        target = static_cast<std::remove_reference_t<decltype(target)>>(*number);
    };
    read("population", 0, 10000000000, city.population);
    read("size_class", 1, 4, city.sizeClass);
    read("industry", 0, 5, city.industry);
    read("infrastructure", 0, 5, city.infrastructure);
    read("fortification", 0, 5, city.fortification);
}

double coordinate(const json& value, double limit) {
    const double number = value.get<double>();
    // The limits themselves are allowed, so 180 and -180 both pass. NaN would slip through the two
    // comparisons, hence the finite test.
    if (!std::isfinite(number) || number < -limit || number > limit) {
        throw std::runtime_error("Ungueltige Stadtkoordinaten");
    }
    return number;
}

City readCity(const json& entry, std::unordered_set<std::string>& ids, std::optional<int> tier) {
    City city;
    city.id = entry.at("id").get<std::string>();
    city.name = entry.at("name").get<std::string>();
    // The insert comes last, so only an id of acceptable length enters the set, and a failed
    // insert means that an earlier entry of this list has the same id.
    if (city.id.empty() || city.id.size() > maxIdBytes || !ids.insert(city.id).second) {
        throw std::runtime_error("Leere, zu lange oder doppelte Stadt-ID");
    }
    if (!isDisplayName(city.name, maxNameLength)) {
        throw std::runtime_error("Stadtname muss darstellbaren ASCII-Text enthalten");
    }
    const json& longitude = entry.at("longitude");
    const json& latitude = entry.at("latitude");
    if (!longitude.is_number() || !latitude.is_number()) {
        throw std::runtime_error("Stadtkoordinaten muessen Zahlen sein");
    }
    city.geography = {coordinate(longitude, 180.0), coordinate(latitude, 90.0)};
    city.capital = entry.at("capital").get<bool>();
    // The entry's tier is looked up only when none was passed in; otherwise the key may be absent.
    city.tier = tier ? *tier
                     : static_cast<int>(requireInteger(entry.at("tier"), 0, 2, "Ungueltige Stadt-Prioritaet"));
    readParameters(city, entry);
    if (entry.contains("other_names")) {
        for (const json& other : entry.at("other_names")) {
            city.otherNames.push_back(other.get<std::string>());
            if (!isDisplayName(city.otherNames.back(), maxNameLength)) {
                throw std::runtime_error("Stadtname muss darstellbaren ASCII-Text enthalten");
            }
        }
    }
    return city;
}

std::vector<City> readCities(const json& document) {
    // The range 1..1 accepts just the integer 1.
    if (!boundedInteger(document.at("schema_version"), 1, 1)) {
        throw std::runtime_error("Unbekanntes Staedteschema");
    }
    return readCityList(document.at("cities"));
}

}  // namespace

std::vector<City> readCityList(const json& entries, std::optional<int> tier) {
    if (!entries.is_array() || entries.size() > maxCities) {
        throw std::runtime_error("Ungueltige Staedteliste");
    }
    std::vector<City> cities;
    cities.reserve(entries.size());
    // The set lives for one call: ids are unique within a list, not across lists read separately.
    std::unordered_set<std::string> ids;
    for (const json& entry : entries) {
        cities.push_back(readCity(entry, ids, tier));
    }
    return cities;
}

std::vector<City> loadCities(std::istream& input) {
    try {
        return readCities(parseJson(input));
    } catch (const std::exception& error) {
        // Errors of the JSON library and of the checks above leave as one exception type with a
        // common prefix.
        throw std::runtime_error(std::string("Ungueltige Staedtedaten: ") + error.what());
    }
}

std::vector<City> loadCities(const std::filesystem::path& path) {
    // Opening stays outside the try block, so its error is passed on unchanged. A later error
    // reads "path: Ungueltige Staedtedaten: reason".
    std::ifstream input = openDataFile(path, "Staedtedaten nicht gefunden: ");
    try {
        return loadCities(input);
    } catch (const std::exception& error) {
        throw std::runtime_error(path.string() + ": " + error.what());
    }
}

void applyCityParameters(std::vector<City>& cities, const std::filesystem::path& path) {
    const json document = parseDataFile(path, "Stadtparameter fehlen: ");
    if (document.at("schema_version") != 1 || !document.at("cities").is_array()) {
        throw std::runtime_error("Ungueltiges Stadtparameterschema");
    }
    // readParameters stores values key by key and may throw halfway through an entry, so the work
    // is done on a copy that replaces the list only after the last entry.
    std::vector<City> updated = cities;
    std::unordered_map<std::string, std::size_t> byId;
    for (std::size_t i = 0; i < updated.size(); ++i) {
        // If an id occurs twice in the list, emplace keeps the first index.
        byId.emplace(updated[i].id, i);
    }
    std::unordered_set<std::string> applied;
    for (const json& entry : document.at("cities")) {
        const std::string id = entry.at("id").get<std::string>();
        const auto city = byId.find(id);
        if (city == byId.end() || !applied.insert(id).second) {
            throw std::runtime_error("Unbekannte oder doppelte Stadtparameter-ID: " + id);
        }
        readParameters(updated[city->second], entry);
    }
    cities = std::move(updated);
}

}  // namespace zalvek
