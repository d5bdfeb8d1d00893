// Writing a save as JSON and reading one back, checked whole before anything uses it.

#include "SaveGame.hpp"
#include "DataFile.hpp"

#include <nlohmann/json.hpp>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

namespace zalvek {

namespace {

using nlohmann::json;

// Arrays no save of a real battle comes near; longer ones are refused before they are read.
constexpr std::size_t maxSavedUnits = 256;
constexpr std::size_t maxSavedBridges = 4096;
constexpr std::int64_t maxCoordinate = 100000;
// The largest 32-bit value, used as the upper bound for both random_state and map_crc32, so their
// casts to uint32_t lose nothing.
constexpr std::uint32_t maxRandom = 0xFFFFFFFFu;

// Every fault of a save but the wrong world.
class Damaged : public std::runtime_error {
public:
    // Adds the prefix, so callers pass only the detail. readSaveText rethrows this type untouched,
    // otherwise the prefix would appear twice.
    explicit Damaged(const std::string& detail) : std::runtime_error("Spielstand beschaedigt: " + detail) {}
};

// Kept apart from Damaged so that readSaveText can let it through without the prefix for damaged
// saves.
class OtherWorld : public std::runtime_error {
public:
    OtherWorld() : std::runtime_error("Spielstand gehoert zu einer anderen Karte") {}
};

// Written as [q, r], so q = 3 and r = -2 becomes [3,-2]; field() reads the pair in the same order.
json fieldJson(Hex field) { return json::array({field.q, field.r}); }

// Starting from json::array() makes an empty path come out as []. A default json would stay null,
// which array() refuses when the save is read.
json pathJson(const std::vector<Hex>& path) {
    json fields = json::array();
    for (Hex field : path) {
        fields.push_back(fieldJson(field));
    }
    return fields;
}

// The type is stored by its text id, not by its index, so a save keeps its meaning when the list
// of types is reordered. readUnits turns the id back into an index.
json unitJson(const Army& army, const Unit& unit) {
    return {{"id", unit.id},
            {"side", unit.side},
            {"type", army.type(unit).id},
            {"name", unit.name},
            {"field", fieldJson(unit.position)},
            {"strength", unit.strength},
            {"ammo", unit.ammo},
            {"remaining", unit.remaining},
            {"moved", unit.moved},
            {"attacked", unit.attacked}};
}

// Event kind, outcome and reason are stored as the numbers of their enumerators. Renumbering one
// of these enums changes what existing saves mean, and the ranges in readBattle and readEvent must
// cover the values written here.
json battleJson(const Battle::State& state) {
    json objectives = json::array();
    for (const Objective& objective : state.objectives) {
        objectives.push_back(
            {{"name", objective.name}, {"field", fieldJson(objective.position)}, {"owner", objective.owner}});
    }
    json takeBacks = json::array();
    for (const Battle::TakeBack& move : state.takeBacks) {
        json captured = json::array();
        for (const auto& [index, holder] : move.captured) {
            captured.push_back(json::array({index, holder}));
        }
        takeBacks.push_back({{"unit", move.unit},
                             {"from", fieldJson(move.from)},
                             {"remaining", move.remaining},
                             {"moved", move.moved},
                             {"captured", captured}});
    }
    json events = json::array();
    for (const BattleEvent& event : state.events) {
        events.push_back({{"kind", static_cast<int>(event.kind)},
                          {"side", event.side},
                          {"round", event.round},
                          {"unit", event.unit},
                          {"target", event.target},
                          {"path", pathJson(event.path)},
                          {"attacker_loss", event.attackerLoss},
                          {"defender_loss", event.defenderLoss},
                          {"objective", event.objective},
                          {"line", event.line}});
    }
    return {{"active_side", state.active},
            {"round", state.round},
            {"round_limit", state.limit},
            {"random_state", state.random},
            {"outcome", static_cast<int>(state.outcome)},
            {"reason", static_cast<int>(state.reason)},
            {"objectives", objectives},
            {"log", state.log},
            {"events", events},
            {"dropped_events", state.dropped},
            {"take_backs", takeBacks},
            {"bridges", state.bridges}};
}

// --- reading -----------------------------------------------------------------------------

std::int64_t integer(const json& value, std::int64_t low, std::int64_t high, const char* what) {
    // The range is checked on 64 bits before any caller narrows the result, so a number too large
    // for its target raises Damaged instead of wrapping.
    const std::optional<std::int64_t> number = boundedInteger(value, low, high);
    if (!number) {
        throw Damaged(std::string("ungueltiger Wert fuer ") + what);
    }
    return *number;
}

// Both bounds are ints, so whatever passes the check fits and the cast is exact.
int smallInteger(const json& value, int low, int high, const char* what) {
    return static_cast<int>(integer(value, low, high, what));
}

// Takes only JSON true and false; the numbers 0 and 1 are refused.
bool flag(const json& value, const char* what) {
    if (!value.is_boolean()) {
        throw Damaged(std::string("ungueltiger Wert fuer ") + what);
    }
    return value.get<bool>();
}

std::string text(const json& value, const char* what) {
    if (!value.is_string()) {
        throw Damaged(std::string("ungueltiger Wert fuer ") + what);
    }
    return value.get<std::string>();
}

double finite(const json& value, const char* what) {
    // The type test comes first, so get<double>() runs only on a number and a string is reported
    // with the field's name. Whole numbers such as 1 are accepted too.
    if (!value.is_number() || !std::isfinite(value.get<double>())) {
        throw Damaged(std::string("ungueltiger Wert fuer ") + what);
    }
    return value.get<double>();
}

// The array at the key, refused when it holds more than `limit` entries.
const json& array(const json& object, const char* key, std::size_t limit) {
    // A missing key makes at() throw a json exception, which readSaveText reports as a wrong
    // structure. The returned reference points into the document, which must outlive it. With a
    // limit of 8, eight entries pass and nine are refused.
    const json& value = object.at(key);
    if (!value.is_array()) {
        throw Damaged(std::string("keine Liste: ") + key);
    }
    if (value.size() > limit) {
        throw Damaged(std::string("zu viele Eintraege in ") + key);
    }
    return value;
}

Hex field(const json& value, const char* what) {
    // The size must be known to be 2 before indexing, because operator[] on a const json does not
    // check its bounds. Only shape and range are tested here, not whether a map contains the
    // field.
    if (!value.is_array() || value.size() != 2) {
        throw Damaged(std::string("ungueltiges Feld in ") + what);
    }
    return {smallInteger(value[0], -maxCoordinate, maxCoordinate, what),
            smallInteger(value[1], -maxCoordinate, maxCoordinate, what)};
}

std::vector<Unit> readUnits(const json& units, const std::vector<UnitType>& types) {
    std::unordered_map<std::string, int> typeIndex;
    for (std::size_t i = 0; i < types.size(); ++i) {
        // emplace keeps the first entry, so of two types with the same id the earlier one wins.
        typeIndex.emplace(types[i].id, static_cast<int>(i));
    }
    std::vector<Unit> read;
    for (const json& object : units) {
        Unit unit;
        unit.id = smallInteger(object.at("id"), 1, 100000, "id");
        unit.side = smallInteger(object.at("side"), 0, 1, "side");
        const std::string type = text(object.at("type"), "type");
        const auto found = typeIndex.find(type);
        if (found == typeIndex.end()) {
            // The unknown id comes from the file, so at most 48 bytes of it go into the message;
            // substr copes with shorter ids.
            throw Damaged("unbekannter Einheitentyp: " + type.substr(0, 48));
        }
        unit.type = found->second;
        unit.name = text(object.at("name"), "name");
        unit.position = field(object.at("field"), "units");
        unit.strength = smallInteger(object.at("strength"), 1, 10, "strength");
        // The upper bound depends on the type, which must therefore be resolved first. With a
        // maxAmmo of 6, the values 0 to 6 pass and 7 is refused.
        unit.ammo = smallInteger(object.at("ammo"), 0, types[static_cast<std::size_t>(unit.type)].maxAmmo, "ammo");
        unit.remaining = smallInteger(object.at("remaining"), 0, 1000, "remaining");
        unit.moved = flag(object.at("moved"), "moved");
        unit.attacked = flag(object.at("attacked"), "attacked");
        read.push_back(std::move(unit));
    }
    return read;
}

// Unit and target may be 0, a number readUnits accepts for no unit, and objective may be -1, which
// is no index. A take-back, by contrast, must name a unit of at least 1.
BattleEvent readEvent(const json& object) {
    BattleEvent event;
    event.kind = static_cast<EventKind>(smallInteger(object.at("kind"), 0, 1000, "kind"));
    event.side = smallInteger(object.at("side"), 0, 1, "side");
    event.round = smallInteger(object.at("round"), 1, Battle::maxRounds, "round");
    event.unit = smallInteger(object.at("unit"), 0, 100000, "unit");
    event.target = smallInteger(object.at("target"), 0, 100000, "target");
    for (const json& step : array(object, "path", 64)) {
        event.path.push_back(field(step, "path"));
    }
    event.attackerLoss = smallInteger(object.at("attacker_loss"), 0, 10, "attacker_loss");
    event.defenderLoss = smallInteger(object.at("defender_loss"), 0, 10, "defender_loss");
    event.objective = smallInteger(object.at("objective"), -1, 1000, "objective");
    event.line = text(object.at("line"), "line");
    return event;
}

Battle::TakeBack readTakeBack(const json& object) {
    Battle::TakeBack move;
    move.unit = smallInteger(object.at("unit"), 1, 100000, "unit");
    move.from = field(object.at("from"), "take_backs");
    move.remaining = smallInteger(object.at("remaining"), 0, 1000, "remaining");
    move.moved = flag(object.at("moved"), "moved");
    for (const json& entry : array(object, "captured", 8)) {
        // Each entry is a pair of index and holder: [2,1] gives index 2 and holder 1. Checking the
        // size first keeps both accesses below inside the array.
        if (!entry.is_array() || entry.size() != 2) {
            throw Damaged("ungueltiger Wert fuer captured");
        }
        move.captured.emplace_back(static_cast<std::size_t>(integer(entry[0], 0, 1000, "captured")),
                                   smallInteger(entry[1], 0, 1, "captured"));
    }
    return move;
}

// Checks each value by itself and stops at the first bad one. How the values fit the world is left
// to checkBridges and Battle::restore, which readDocument calls afterwards.
Battle::State readBattle(const json& object) {
    Battle::State state;
    state.active = smallInteger(object.at("active_side"), 0, 1, "active_side");
    state.round = smallInteger(object.at("round"), 1, Battle::maxRounds, "round");
    state.limit = smallInteger(object.at("round_limit"), 1, Battle::maxRounds, "round_limit");
    // Zero is refused here, whereas map_crc32 may be any 32-bit value including zero.
    state.random = static_cast<std::uint32_t>(integer(object.at("random_state"), 1, maxRandom, "random_state"));
    // summarizeSave checks the same range 0 to 3, so a further outcome means changing both places.
    state.outcome = static_cast<Outcome>(smallInteger(object.at("outcome"), 0, 3, "outcome"));
    state.reason = static_cast<OutcomeReason>(smallInteger(object.at("reason"), 0, 4, "reason"));
    for (const json& goal : array(object, "objectives", 8)) {
        state.objectives.push_back({text(goal.at("name"), "name"), field(goal.at("field"), "objectives"),
                                    smallInteger(goal.at("owner"), 0, 1, "owner")});
    }
    for (const json& line : array(object, "log", Battle::maxLogLines)) {
        state.log.push_back(text(line, "log"));
    }
    for (const json& event : array(object, "events", Battle::maxEvents)) {
        state.events.push_back(readEvent(event));
    }
    // The shift is done on int64_t because 1 << 40 would overflow an int.
    state.dropped = static_cast<std::size_t>(integer(object.at("dropped_events"), 0, std::int64_t{1} << 40,
                                                     "dropped_events"));
    for (const json& move : array(object, "take_backs", Battle::maxEvents)) {
        state.takeBacks.push_back(readTakeBack(move));
    }
    for (const json& river : array(object, "bridges", maxSavedBridges)) {
        // This bound only makes the cast sound; checkBridges compares the index with the actual
        // number of rivers.
        state.bridges.push_back(static_cast<std::size_t>(integer(river, 0, std::int64_t{1} << 40, "bridges")));
    }
    return state;
}

// Every saved bridge spans a river of the loaded map between two land banks, and is either
// missing there or one the running battle built.
void checkBridges(const std::vector<std::size_t>& bridges, const SaveWorld& world) {
    const std::vector<RiverEdge>& rivers = world.source.rivers();
    for (std::size_t river : bridges) {
        // Must come before the indexing below, since the number is straight from the save.
        if (river >= rivers.size()) {
            throw Damaged("Bruecke ueber unbekanntem Fluss");
        }
        const RiverEdge& edge = rivers[river];
        // If the running battle built bridge 7, the source map already shows it, yet a save
        // listing 7 is accepted. A bridge on the map that is not in builtBridges is refused.
        const bool ours = std::find(world.builtBridges.begin(), world.builtBridges.end(), river) !=
                          world.builtBridges.end();
        // contains() is asked about both banks before at() is called, so at() only sees fields of
        // the map.
        if ((edge.bridge && !ours) || !world.source.contains(edge.a) || !world.source.contains(edge.b) ||
            world.source.at(edge.a).terrain == Terrain::Water || world.source.at(edge.b).terrain == Terrain::Water) {
            throw Damaged("Bruecke an unmoeglicher Stelle");
        }
    }
}

SavedView readView(const json& object, std::size_t cities) {
    SavedView view;
    view.x = finite(object.at("x"), "x");
    view.y = finite(object.at("y"), "y");
    view.scale = finite(object.at("scale"), "scale");
    view.horizontalScale = finite(object.at("horizontal_scale"), "horizontal_scale");
    view.verticalScale = finite(object.at("vertical_scale"), "vertical_scale");
    // finite() has already excluded NaN, which would pass this test because every comparison with
    // it is false.
    if (view.scale <= 0 || view.horizontalScale <= 0 || view.verticalScale <= 0) {
        throw Damaged("ungueltiger Massstab");
    }
    view.selectedUnit = smallInteger(object.at("selected_unit"), 0, 100000, "selected_unit");
    // The key must be present: null means no city, while a missing key throws and is reported as
    // damage.
    if (const json& city = object.at("battle_city"); !city.is_null()) {
        // Without cities the upper bound below would be -1, under the lower bound 0. With five
        // cities, 0 to 4 are valid.
        if (cities == 0) {
            throw Damaged("ungueltiger Wert fuer battle_city");
        }
        view.battleCity = static_cast<std::size_t>(integer(city, 0, static_cast<std::int64_t>(cities) - 1,
                                                           "battle_city"));
    }
    return view;
}

// The order decides which message appears: version first, then world, then contents. A save from
// another map is thus reported as such, before its units or bridges can fail against the running
// world.
SaveGame readDocument(const json& document, const SaveWorld& world) {
    if (!document.is_object()) {
        throw Damaged("kein JSON-Objekt");
    }
    const std::optional<std::int64_t> version = boundedInteger(document.at("schema_version"), 0, 1000000);
    // An empty optional compares unequal to a number, so a version that is no valid integer is
    // refused with the same message as an unknown one.
    if (version != saveSchemaVersion) {
        throw Damaged("unbekannte Spielstandversion");
    }
    const json& identity = document.at("world");
    const WorldIdentity saved{text(identity.at("map"), "map"),
                              static_cast<std::uint32_t>(integer(identity.at("map_crc32"), 0, maxRandom, "map_crc32"))};
    if (saved != world.identity) {
        throw OtherWorld();
    }
    // Only required to be text and carried into the result; it is not compared with the running
    // program.
    const std::string program = text(document.at("program_version"), "program_version");
    std::vector<Unit> units = readUnits(array(document, "units", maxSavedUnits), world.types);
    Battle::State state = readBattle(document.at("battle"));
    checkBridges(state.bridges, world);
    SavedView view = readView(document.at("view"), world.cities);
    // The values are now in range one by one; restoring the army and then the battle on top of it
    // can still fail. Such errors become Damaged here. The state is moved only now because
    // checkBridges needed its bridges.
    try {
        Army army = Army::restore(world.game, world.types, units);
        Battle battle = Battle::restore(world.game, army, std::move(state));
        return {program, saved, std::move(army), std::move(battle), view};
    } catch (const std::runtime_error& error) {
        throw Damaged(error.what());
    }
}

}  // namespace

WorldIdentity identifyWorld(const Map& map, const std::filesystem::path& mapFile) {
    const std::string bytes = readDataFile(mapFile, "Kartendatei fehlt: ", maxMapFileBytes);
    // This call returns zlib's starting value, which is also the result for an empty file since
    // the loop then does not run.
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes at most a uInt at once.
    constexpr std::size_t piece = std::size_t{1} << 30;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        const std::size_t size = std::min(piece, bytes.size() - at);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data() + at), static_cast<uInt>(size));
    }
    // The checksum covers the raw bytes, so even a change of whitespace in the map file makes a
    // different world. A CRC-32 fits 32 bits even where uLong is wider.
    return {std::string(map.name()), static_cast<std::uint32_t>(crc)};
}

std::string saveText(const SaveGame& save) {
    json units = json::array();
    for (const Unit& unit : save.army.units()) {
        units.push_back(unitJson(save.army, unit));
    }
    const SavedView& view = save.view;
    // The keys must match those readDocument and its helpers ask for. nlohmann's json sorts object
    // keys by name, so the text does not follow the order written here.
    const json document = {
        {"schema_version", saveSchemaVersion},
        {"program_version", save.programVersion},
        {"world", {{"map", save.world.map}, {"map_crc32", save.world.hash}}},
        {"units", units},
        {"battle", battleJson(save.battle.state())},
        {"view",
         {{"x", view.x},
          {"y", view.y},
          {"scale", view.scale},
          {"horizontal_scale", view.horizontalScale},
          {"vertical_scale", view.verticalScale},
          {"selected_unit", view.selectedUnit},
          {"battle_city", view.battleCity ? json(*view.battleCity) : json(nullptr)}}},
    };
    // Indents by one space. dump() throws when a string is not valid UTF-8, so such a name or log
    // line yields no text at all.
    return document.dump(1) + "\n";
}

SaveGame readSaveText(std::string_view text, const SaveWorld& world) {
    try {
        // The order of the handlers matters. Damaged and OtherWorld are runtime_errors and must be
        // rethrown before the general handler wraps them; parse_error is a json::exception and
        // must precede it. json::exception is no runtime_error and needs its own handler.
        return readDocument(parseJson(text), world);
    } catch (const Damaged&) {
        throw;
    } catch (const OtherWorld&) {
        throw;
    } catch (const json::parse_error& error) {
        throw Damaged(std::string("kein vollstaendiges JSON-Dokument (") + error.what() + ")");
    } catch (const json::exception& error) {
        throw Damaged(std::string("Aufbau stimmt nicht (") + error.what() + ")");
    } catch (const std::runtime_error& error) {
        throw Damaged(error.what());
    }
}

SaveGame readSave(const std::filesystem::path& path, const SaveWorld& world) {
    return loadNamed(path, [&](const std::filesystem::path& file) {
        // The file is read outside the try block of readSaveText, so a missing or oversized file
        // keeps its own message and is not called damaged.
        return readSaveText(readDataFile(file, "Spielstand fehlt: ", maxSaveFileBytes), world);
    });
}

std::optional<SaveSummary> summarizeSave(const std::filesystem::path& path) {
    // Any failure, from a missing file to a round out of range, ends as nullopt. Units, view and
    // world are not examined, so a summary does not promise that readSave accepts the file.
    try {
        const json document = parseJson(readDataFile(path, "Spielstand fehlt: ", maxSaveFileBytes));
        const json& battle = document.at("battle");
        // Outcome 0 counts as still running and anything else as finished: round 12 with outcome 2
        // gives {12, true}.
        return SaveSummary{smallInteger(battle.at("round"), 1, Battle::maxRounds, "round"),
                           smallInteger(battle.at("outcome"), 0, 3, "outcome") != 0};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace zalvek
