// Reading "battles.json": the scenario that matches the map.

#include "Battle.hpp"
#include "BoundedInteger.hpp"
#include "DataFile.hpp"

#include <nlohmann/json.hpp>

#include <limits>
#include <stdexcept>

namespace zalvek {

namespace {

using nlohmann::json;

// On a world map the entry gives longitude and latitude, which the map turns into a field; on the
// other kind it gives q and r directly. A missing key makes at() throw, so an incomplete entry
// fails the whole load.
Hex objectiveField(const Map& map, const json& object) {
    if (map.isWorld()) {
        return map.hexAtGeography({object.at("longitude").get<double>(), object.at("latitude").get<double>()});
    }
    // The limits are those of a 32-bit integer, so the casts in the return lose nothing.
    constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
    const std::optional<std::int64_t> q = boundedInteger(object.at("q"), low, high);
    const std::optional<std::int64_t> r = boundedInteger(object.at("r"), low, high);
    if (!q || !r) {
        throw std::runtime_error("Ungueltige Zielkoordinaten");
    }
    return {static_cast<std::int32_t>(*q), static_cast<std::int32_t>(*r)};
}

}  // namespace

Battle Battle::load(const Map& map, const Army& army, const std::filesystem::path& path) {
    const json document = parseDataFile(path, "Szenariodaten fehlen: ");
    const json& version = document.at("schema_version");
    // The type test comes first because the JSON library compares numbers by value: 1.0 would
    // equal 1.
    if (!version.is_number_integer() || version != 1) {
        throw std::runtime_error("Unbekanntes Szenarioschema");
    }
    // Just the section for this kind of map is read; a fault in the other goes unnoticed unless it
    // breaks the parse.
    const json& scenario = document.at(map.isWorld() ? "world" : "operation");
    const std::optional<std::int64_t> rounds = boundedInteger(scenario.at("round_limit"), 1, 1000);
    const std::optional<std::int64_t> seed =
        boundedInteger(scenario.at("seed"), 0, std::numeric_limits<std::uint32_t>::max());
    const json& entries = scenario.at("objectives");
    // Must precede the dereferences below. An empty objective list passes here.
    if (!rounds || !seed || !entries.is_array() || entries.size() > 8) {
        throw std::runtime_error("Ungueltige Szenariowerte");
    }
    std::vector<Objective> objectives;
    for (const json& entry : entries) {
        const Hex field = objectiveField(map, entry);
        objectives.push_back({entry.at("name").get<std::string>(), field, 1});
    }
    return Battle(map, army, std::move(objectives), static_cast<int>(*rounds), static_cast<std::uint32_t>(*seed));
}

}  // namespace zalvek
