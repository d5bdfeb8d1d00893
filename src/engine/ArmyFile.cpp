// Reading "units.json": unit types, then the unit list that matches the map.

#include "Army.hpp"
#include "DataFile.hpp"
#include "NameAlphabet.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <stdexcept>
#include <unordered_map>

namespace zalvek {

namespace {

using nlohmann::json;

// Builds an Army from a JSON document or from types and units already in memory, and throws at the
// first rule broken, so no half-built army gets out. Types are filled in before units, because a
// unit stores an index into the type list and takes its limits from its type. Both routes end in
// requireNewId() and then place(), which hold the rules that depend on the units accepted so far.
// The loading functions wrap an error on its way up, so the final message names the file, the kind
// of data and the cause.
constexpr std::size_t maxTypes = 32;
constexpr std::size_t maxUnits = 256;
constexpr std::size_t maxNameLength = 48;

// Bounds are inclusive. The cast to int relies on requireInteger keeping the value between them.
int number(const json& value, int low, int high) {
    return static_cast<int>(requireInteger(value, low, high, "Ungueltiger Einheiten-Zahlenwert"));
}

// The message spells out 48, so it has to change together with maxNameLength; assemble() repeats
// the same text.
std::string name(const json& value) {
    std::string text = value.get<std::string>();
    if (!isDisplayName(text, maxNameLength)) {
        throw std::runtime_error("Einheitenname muss 1 bis 48 darstellbare Zeichen enthalten");
    }
    return text;
}

// An optional value of a type, from 1 to high, or the default when the key is absent.
int optionalNumber(const json& object, const char* key, int high, int fallback) {
    return object.contains(key) ? number(object.at(key), 1, high) : fallback;
}

// Matching is exact and case-sensitive. An unknown word throws instead of falling back to Tank,
// since the class decides which attack value is used against the unit.
UnitClass unitClass(const std::string& text) {
    if (text == "tank") {
        return UnitClass::Tank;
    }
    if (text == "infantry") {
        return UnitClass::Infantry;
    }
    if (text == "recon") {
        return UnitClass::Recon;
    }
    throw std::runtime_error("Unbekannte Einheitenklasse");
}

}  // namespace

// Nested in Army so that it may fill the private lists directly. It keeps references to the map
// and the document, so both must outlive it, and it serves for one read() only.
class Army::Reader {
public:
    Reader(const Map& map, const json& document) : map_(map), document_(document) {}

    Army read() {
        const json& version = document_.at("schema_version");
        if (!version.is_number_integer()) {
            throw std::runtime_error("Ungueltiger Einheiten-Zahlenwert");
        }
        // Checked before anything else is read, so a file of another schema is reported as such
        // and not as a broken type or unit.
        if (version != 1) {
            throw std::runtime_error("Unbekanntes Einheitenschema");
        }
        const json& types = document_.at("types");
        if (!types.is_array() || types.empty() || types.size() > maxTypes) {
            throw std::runtime_error("Ungueltige Einheitentypen");
        }
        for (const json& type : types) {
            readType(type);
        }
        // One file can serve both kinds of map; only the list for the given map is read. Unlike
        // the type list, it may be empty.
        const json& units = document_.at(map_.isWorld() ? "world_units" : "operation_units");
        if (!units.is_array() || units.size() > maxUnits) {
            throw std::runtime_error("Ungueltige Einheitenliste");
        }
        for (const json& unit : units) {
            readUnit(unit);
        }
        // The member needs an explicit move, as it would otherwise be copied; the reader's army is
        // spent afterwards.
        return std::move(army_);
    }

private:
    void readType(const json& object) {
        UnitType type;
        type.id = object.at("id").get<std::string>();
        type.name = name(object.at("name"));
        // The index this type will get from the push_back at the end: 0 for the first type, 1 for
        // the second.
        const int index = static_cast<int>(army_.types_.size());
        // emplace() reports false for an id already in the table, so one call both registers the
        // id and finds duplicates.
        if (type.id.empty() || !typeIndex_.emplace(type.id, index).second) {
            throw std::runtime_error("Doppelter oder leerer Einheitentyp");
        }
        type.kind = unitClass(object.at("class").get<std::string>());
        type.movement = number(object.at("movement"), 1, 20);
        type.roadCost = number(object.at("road_cost"), 1, 20);
        // The fallbacks are the member defaults of the fresh UnitType: without "attack_soft" the
        // value stays 7.
        type.attackSoft = optionalNumber(object, "attack_soft", 50, type.attackSoft);
        type.attackHard = optionalNumber(object, "attack_hard", 50, type.attackHard);
        type.defense = optionalNumber(object, "defense", 50, type.defense);
        type.range = optionalNumber(object, "range", 8, type.range);
        type.maxAmmo = optionalNumber(object, "ammo", 100, type.maxAmmo);
        const json& costs = object.at("costs");
        // Each terrain needs its own key, because at() throws on a missing one; an impassable
        // terrain is written as null and stored as -1.
        for (int t = 0; t < terrainCount; ++t) {
            const json& cost = costs.at(std::string(terrainId(static_cast<Terrain>(t))));
            type.costs[t] = cost.is_null() ? -1 : number(cost, 1, 20);
        }
        // Water has to be null in the file; even a valid cost such as 3 is refused here.
        if (type.costs[static_cast<int>(Terrain::Water)] != -1) {
            throw std::runtime_error("M2-Bodeneinheiten koennen nicht ueber Wasser fahren");
        }
        army_.types_.push_back(std::move(type));
    }

    void readUnit(const json& object) {
        Unit unit;
        unit.id = number(object.at("id"), 1, 100000);
        unit.side = number(object.at("side"), 0, 1);
        unit.name = name(object.at("name"));
        // place() does not look at ids, so the duplicate check has to come before it.
        army_.requireNewId(unit.id);
        const std::string typeId = object.at("type").get<std::string>();
        const auto typeEntry = typeIndex_.find(typeId);
        if (typeEntry == typeIndex_.end()) {
            throw std::runtime_error("Unbekannter Einheitentyp: " + typeId);
        }
        unit.type = typeEntry->second;
        // The reference stays valid because types_ no longer grows once units are read.
        const UnitType& type = army_.types_[static_cast<std::size_t>(unit.type)];
        unit.remaining = type.movement;
        unit.ammo = type.maxAmmo;
        if (object.contains("strength")) {
            unit.strength = number(object.at("strength"), 1, 10);
        }
        // Zero is a legal start value for ammunition, while strength starts at 1. The upper bound
        // is the type's own maximum, so the type must be known by now.
        if (object.contains("ammo")) {
            unit.ammo = number(object.at("ammo"), 0, type.maxAmmo);
        }
        unit.position = position(object);
        army_.place(map_, std::move(unit));
    }

    // Only the number ranges are checked here; whether the field exists on the map is left to
    // place().
    Hex position(const json& object) const {
        if (!map_.isWorld()) {
            return {number(object.at("q"), -100000, 100000), number(object.at("r"), 0, 100000)};
        }
        const json& longitude = object.at("longitude");
        const json& latitude = object.at("latitude");
        if (!longitude.is_number() || !latitude.is_number()) {
            throw std::runtime_error("Geokoordinaten muessen Zahlen sein");
        }
        const double lon = longitude.get<double>();
        // Both ends, -180 and 180, are accepted.
        if (!std::isfinite(lon) || lon < -180.0 || lon > 180.0) {
            throw std::runtime_error("Ungueltige Einheiten-Geokoordinate");
        }
        return map_.hexAtGeography({lon, latitude.get<double>()});
    }

    const Map& map_;
    const json& document_;
    Army army_;
    // Type id to index in army_.types_, needed only while reading.
    std::unordered_map<std::string, int> typeIndex_;
};

void Army::requireNewId(int id) const {
    if (find(id) != nullptr) {
        throw std::runtime_error("Doppelte Einheiten-ID");
    }
}

void Army::place(const Map& map, Unit unit) {
    // contains() must come first, as it keeps map.at() from being asked for a field outside the
    // map. A negative cost means impassable.
    if (!map.contains(unit.position) || terrainCost(type(unit), map.at(unit.position)) < 0) {
        throw std::runtime_error("Einheit auf unzugaenglichem Startfeld");
    }
    if (at(unit.position) != nullptr) {
        throw std::runtime_error("Mehrere Einheiten auf einem Feld");
    }
    units_.push_back(std::move(unit));
}

Army Army::compose(const Map& map, std::vector<UnitType> types, const std::vector<Unit>& units) {
    return assemble(map, std::move(types), units, true);
}

Army Army::restore(const Map& map, std::vector<UnitType> types, const std::vector<Unit>& units) {
    return assemble(map, std::move(types), units, false);
}

// Works on a local army, so a throw leaves the caller's data as it was. With `fresh`, movement
// points and flags are reset; strength and ammunition are kept either way.
Army Army::assemble(const Map& map, std::vector<UnitType> types, const std::vector<Unit>& units, bool fresh) {
    Army army;
    army.types_ = std::move(types);
    if (army.types_.empty() || army.types_.size() > maxTypes || units.size() > maxUnits) {
        throw std::runtime_error("Ungueltige Einheitenliste");
    }
    for (const Unit& unit : units) {
        // Worked out first because army.type(unit) below needs a valid index; the || chain stops
        // at !known before reaching it.
        const bool known = unit.type >= 0 && static_cast<std::size_t>(unit.type) < army.types_.size();
        if (unit.id < 1 || unit.id > 100000 || unit.side < 0 || unit.side > 1 || !known || unit.strength < 1 ||
            unit.strength > 10 || unit.ammo < 0 || unit.ammo > army.type(unit).maxAmmo) {
            throw std::runtime_error("Ungueltiger Einheiten-Zahlenwert");
        }
        if (!isDisplayName(unit.name, maxNameLength)) {
            throw std::runtime_error("Einheitenname muss 1 bis 48 darstellbare Zeichen enthalten");
        }
        army.requireNewId(unit.id);
        Unit placed = unit;
        if (fresh) {
            army.refresh(placed);
        } else if (placed.remaining < 0 || placed.remaining > army.type(placed).movement) {
            throw std::runtime_error("Ungueltiger Einheiten-Zahlenwert");
        }
        army.place(map, std::move(placed));
    }
    return army;
}

Army Army::load(const Map& map, std::istream& input) {
    try {
        // Needs a name of its own: the reader holds a reference to it until read() returns.
        const json document = parseJson(input);
        return Reader(map, document).read();
    } catch (const std::exception& error) {
        throw std::runtime_error(std::string("Ungueltige Einheitendaten: ") + error.what());
    }
}

Army Army::load(const Map& map, const std::filesystem::path& path) {
    // Opened outside the try block, so a failure to open keeps its own message without the prefix
    // added below.
    std::ifstream input = openDataFile(path, "Einheitendaten fehlen: ");
    try {
        return load(map, input);
    } catch (const std::exception& error) {
        // Adds the path in front of the inner text, giving for example "units.json: Ungueltige
        // Einheitendaten: Doppelte Einheiten-ID".
        throw std::runtime_error(path.string() + ": " + error.what());
    }
}

}  // namespace zalvek
