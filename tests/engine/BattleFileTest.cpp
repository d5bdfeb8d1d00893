/*
 * Checks how a battle is built from a JSON scenario and which message a bad scenario gives. For
 * the failure cases a valid document is broken in one respect, written to disk by ScenarioFile,
 * loaded through loadError and judged by the exact text of the exception, so the German wording is
 * part of what is tested. The onWorld flag of a case picks map and army together, and with them
 * the section of the document that is read. Later tests call the Battle constructor directly to
 * reach its limits and the scenarios that are over before the first move.
 */
#include "CombatFixtures.hpp"
#include "GeoFixtures.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace zalvek {
namespace {

using namespace testing;

// Lakes at (1, 1) and on the whole world row 0.
Map field() { return operationMap({".....", ".w...", "....."}); }
Map world() { return mapFrom(worldDocument(8, 4, R"(["w8","p8","p8","p8"])")); }

// Unit 2 of Red stands on (4, 2), which is also the field of Kreuzung in scenario(), and unit 1 of
// Blue on (0, 0), where BlueOnObjective puts its goal. Moving either unit changes what those cases
// prove.
Army fieldArmy(const Map& map) { return armyOn(map, {unitAt(1, 0, "pz", {0, 0}), unitAt(2, 1, "inf", {4, 2})}); }
// An army without units is enough here, because loading accepts it and the world cases only look
// at the scenario itself.
Army worldArmy(const Map& map) {
    return armyFrom(map, {{"schema_version", 1}, {"types", unitTypes()}, {"world_units", json::array()}});
}

json scenario() {
    return json::parse(R"({"round_limit":12,"seed":7,"objectives":[
        {"name":"Hof","q":2,"r":0},{"name":"Kreuzung","q":4,"r":2}]})");
}

// Both sections are filled, so the same document loads with either map. A case that breaks the
// world section must therefore set onWorld, or it would be loaded with the map that reads the
// other section.
json valid() {
    json worldScenario = json::parse(R"({"round_limit":5,"seed":0,"objectives":[
        {"name":"Wien","longitude":16.37,"latitude":0.0}]})");
    return {{"schema_version", 1}, {"operation", scenario()}, {"world", worldScenario}};
}

// Ties a scenario file on disk to a scope: the destructor deletes it, so the object has to outlive
// every load from path().
class ScenarioFile {
public:
    explicit ScenarioFile(const std::string& text, const std::string& name = "battles.json")
        : path_(testing::writeFile(name, text)) {}
    ~ScenarioFile() { std::filesystem::remove(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Turns the result of a load into text that can be compared. It catches std::exception because the
// exceptions of the JSON library do not derive from std::runtime_error. The file is created before
// the try block, so it exists during the load and is removed whether or not that throws.
std::string loadError(const Map& map, const Army& army, const std::string& text) {
    const ScenarioFile file(text);
    try {
        Battle::load(map, army, file.path());
    } catch (const std::exception& error) {
        return error.what();
    }
    return "geladen";
}

class BattleFileFailure : public ::testing::TestWithParam<LoaderFailure> {};

TEST_P(BattleFileFailure, ReportsItsMessage) {
    json document = valid();
    GetParam().change(document);
    const Map map = GetParam().onWorld ? world() : field();
    const Army army = GetParam().onWorld ? worldArmy(map) : fieldArmy(map);
    EXPECT_EQ(loadError(map, army, document.dump()), GetParam().message);
}

const std::string valuesMessage = "Ungueltige Szenariowerte";
const std::string goalMessage = "Ungueltiges Szenarioziel";

// Returns a reference, so a case changes the document in place. A copy would leave the document
// valid and the case would load.
json& op(json& d) { return d["operation"]; }
json& firstGoal(json& d) { return d["operation"]["objectives"][0]; }

// SchemaFraction and RoundLimitFraction use 1.0 and 12.0 to show that a whole number written as a
// fraction is refused too. The round limit of 1001 and the name of 29 letters are one above the
// largest accepted values, 1000 and 28, which ConstructionChecksTheScenario covers. 4294967296 is
// 2 to the power of 32, the first seed that no longer fits into 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Messages, BattleFileFailure,
    ::testing::Values(
        LoaderFailure{"SchemaTwo", [](json& d) { d["schema_version"] = 2; }, "Unbekanntes Szenarioschema"},
        LoaderFailure{"SchemaFraction", [](json& d) { d["schema_version"] = 1.0; }, "Unbekanntes Szenarioschema"},
        LoaderFailure{"RoundLimitZero", [](json& d) { op(d)["round_limit"] = 0; }, valuesMessage},
        LoaderFailure{"RoundLimitAboveRange", [](json& d) { op(d)["round_limit"] = 1001; }, valuesMessage},
        LoaderFailure{"RoundLimitFraction", [](json& d) { op(d)["round_limit"] = 12.0; }, valuesMessage},
        LoaderFailure{"SeedNegative", [](json& d) { op(d)["seed"] = -1; }, valuesMessage},
        LoaderFailure{"SeedBeyond32Bits", [](json& d) { op(d)["seed"] = 4294967296ll; }, valuesMessage},
        LoaderFailure{"ObjectivesNotArray", [](json& d) { op(d)["objectives"] = json::object(); }, valuesMessage},
        LoaderFailure{"NineObjectives",
                      [](json& d) {
                          // Five columns times two rows give ten distinct fields, cut off at nine.
                          // Among them are Blue's field (0, 0) and the lake (1, 1), yet the
                          // message for bad values is expected, so the count has to be checked
                          // before the single goals.
                          op(d)["objectives"] = json::array();
                          for (int q = 0; q < 5; ++q) {
                              for (int r = 0; r < 2; ++r) {
                                  if (op(d)["objectives"].size() < 9) {
                                      op(d)["objectives"].push_back({{"name", "Ziel"}, {"q", q}, {"r", r}});
                                  }
                              }
                          }
                      },
                      valuesMessage},
        LoaderFailure{"NoObjectives", [](json& d) { op(d)["objectives"] = json::array(); }, "Ungueltiges Szenario"},
        LoaderFailure{"FractionalCoordinate", [](json& d) { firstGoal(d)["q"] = 1.5; }, "Ungueltige Zielkoordinaten"},
        LoaderFailure{"OnWater",
                      [](json& d) {
                          firstGoal(d)["q"] = 1;
                          firstGoal(d)["r"] = 1;
                      },
                      goalMessage},
        LoaderFailure{"OffMap", [](json& d) { firstGoal(d)["q"] = 5; }, goalMessage},
        LoaderFailure{"SameFieldTwice", [](json& d) { op(d)["objectives"][1] = firstGoal(d); }, goalMessage},
        LoaderFailure{"NameTooLong", [](json& d) { firstGoal(d)["name"] = std::string(29, 'a'); }, goalMessage},
        LoaderFailure{"NameEmpty", [](json& d) { firstGoal(d)["name"] = ""; }, goalMessage},
        LoaderFailure{"BlueOnObjective", [](json& d) { firstGoal(d)["q"] = 0; },
                      "Startbelegung widerspricht Zielbesitzer"},
        LoaderFailure{"LatitudeBeyond", [](json& d) { d["world"]["objectives"][0]["latitude"] = 95; },
                      "Ungueltige Geokoordinaten", true},
        LoaderFailure{"WorldObjectiveAtSea", [](json& d) { d["world"]["objectives"][0]["latitude"] = 80; }, goalMessage,
                      true}),
    [](const ::testing::TestParamInfo<LoaderFailure>& info) { return std::string(info.param.name); });

TEST(BattleFile, ReaderErrorsPassThroughUnprefixed) {
    const Map map = field();
    const Army army = fieldArmy(map);
    json noScenario = valid();
    noScenario.erase("operation");
    json noVersion = valid();
    noVersion.erase("schema_version");
    // A missing section, a missing version and a comment, which the JSON parser does not accept by
    // default, all have to fail with the reader's own text.
    for (const std::string& text :
         {noScenario.dump(), noVersion.dump(), std::string(R"({"schema_version":1 /* nein */})")}) {
        const std::string message = loadError(map, army, text);
        EXPECT_NE(message, "geladen") << text;
        EXPECT_EQ(message.find("Ungueltige"), std::string::npos) << message;
    }
    const auto missing = std::filesystem::temp_directory_path() / "zalvek-fehlt" / "battles.json";
    // The temporary directory exists but cannot be read as a file, so it has to give the same
    // message as a path that is not there.
    const auto directory = std::filesystem::temp_directory_path();
    for (const auto& path : {missing, directory}) {
        try {
            Battle::load(map, army, path);
            FAIL() << "unreadable file accepted: " << path;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), "Szenariodaten fehlen: " + path.string());
        }
    }
}

TEST(BattleFile, LoadsTheScenarioOfTheMapKind) {
    const Map map = field();
    const Army army = fieldArmy(map);
    const ScenarioFile file(valid().dump());
    const Battle battle = Battle::load(map, army, file.path());
    ASSERT_EQ(battle.objectives().size(), 2u);
    EXPECT_EQ(battle.objectives()[1].name, "Kreuzung");
    EXPECT_EQ(battle.objectives()[1].position, (Hex{4, 2}));
    // The document names no owner; a loaded objective starts in Red's hands.
    EXPECT_EQ(battle.objectives()[1].owner, 1);
    EXPECT_EQ(battle.roundLimit(), 12);
    EXPECT_EQ(battle.round(), 1);
    EXPECT_EQ(battle.activeSide(), 0);
    EXPECT_EQ(battle.log(), (std::vector<std::string>{"Operation begonnen. Blau am Zug."}));
    EXPECT_EQ(battle.status(), "RUNDE 1/12 - BLAU");

    const Map globe = world();
    json worldOnly = valid();
    // With the other section gone, the load only succeeds if the loader does not ask for the
    // section of the wrong map kind.
    worldOnly.erase("operation");
    const ScenarioFile worldFile(worldOnly.dump(), "welt.json");
    const Battle worldBattle = Battle::load(globe, worldArmy(globe), worldFile.path());
    ASSERT_EQ(worldBattle.objectives().size(), 1u);
    EXPECT_EQ(worldBattle.objectives()[0].position, globe.hexAtGeography({16.37, 0.0}));
    EXPECT_EQ(worldBattle.roundLimit(), 5);
}

TEST(BattleFile, ConstructionChecksTheScenario) {
    const Map map = field();
    const Army army = fieldArmy(map);
    const auto error = [&](std::vector<Objective> goals, int rounds) {
        try {
            Battle(map, army, std::move(goals), rounds, 1);
        } catch (const std::runtime_error& failure) {
            return std::string(failure.what());
        }
        return std::string("gebaut");
    };
    // Round limits run from 1 to 1000, so 0 and 1001 fail here and 1000 passes in the last check.
    EXPECT_EQ(error({objective("Hof", {2, 0})}, 0), "Ungueltiges Szenario");
    EXPECT_EQ(error({objective("Hof", {2, 0})}, 1001), "Ungueltiges Szenario");
    // An owner is side 0 or 1, so 2 is refused.
    EXPECT_EQ(error({Objective{"Hof", {2, 0}, 2}}, 12), "Ungueltiges Szenarioziel");
    // The two escaped bytes are one UTF-8 letter outside ASCII, which makes the short name
    // invalid.
    EXPECT_EQ(error({objective("Hof \xc3\xa4", {2, 0})}, 12), "Ungueltiges Szenarioziel");
    EXPECT_EQ(error({objective(std::string(28, 'a'), {2, 0})}, 12), "gebaut");
    EXPECT_EQ(error({objective("Rot steht hier", {4, 2})}, 1000), "gebaut");
}

TEST(BattleFile, AScenarioCanBeDecidedAtOnce) {
    const Map map = field();
    const Army blueOnly = armyOn(map, {unitAt(1, 0, "pz", {0, 0})});
    const Battle battle(map, blueOnly, {objective("Hof", {2, 0})}, 12, 1);
    EXPECT_EQ(battle.outcome(), Outcome::BlueVictory);
    EXPECT_EQ(battle.log(),
              (std::vector<std::string>{"Operation begonnen. Blau am Zug.", "Grund: ALLE ROTEN EINHEITEN VERNICHTET",
                                        "SIEG BLAU"}));
    // With no unit on either side neither can win, so the battle starts as a draw.
    const Army nobody = armyOn(map, {});
    EXPECT_EQ(Battle(map, nobody, {objective("Hof", {2, 0})}, 12, 1).outcome(), Outcome::Draw);
    const Army redOnly = armyOn(map, {unitAt(2, 1, "inf", {4, 2})});
    EXPECT_EQ(Battle(map, redOnly, {objective("Hof", {2, 0})}, 12, 1).outcome(), Outcome::RedVictory);
    const Army both = fieldArmy(map);
    // Both sides have units, but the only objective already belongs to Blue, and holding all of
    // them wins.
    EXPECT_EQ(Battle(map, both, {Objective{"Hof", {2, 0}, 0}}, 12, 1).outcome(), Outcome::BlueVictory);
}

}  // namespace
}  // namespace zalvek
