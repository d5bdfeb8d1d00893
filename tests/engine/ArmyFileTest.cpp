/*
 * Checks how an army is read from JSON and which message each broken document produces. A valid
 * document for an operation map or a world map is built afresh, damaged in one place and loaded
 * through loadError, whose text is compared with the expected message. Further tests cover
 * defaults, the choice of unit list by map kind, loading by path and armies composed in code.
 * Where a document holds two mistakes, the expected message fixes the order in which the loader
 * checks.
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

// Row 0 has a mountain at q 2, row 1 a lake at q 1.
Map field() { return operationMap({"..m..", ".w...", "....."}); }

// The base that the operation cases damage: a tank and an infantry unit of opposite sides in
// opposite corners of the 5 x 3 map, both on passable ground.
json valid() { return unitsDocument({unitAt(1, 0, "pz", {0, 0}), unitAt(2, 1, "inf", {4, 2})}); }

// A world map of 8 x 4 fields, all plain except a sea in row 0.
Map world() { return mapFrom(worldDocument(8, 4, R"(["w8","p8","p8","p8"])")); }

// Holds no operation_units at all, so it loads only on a world map. Latitude 0 lies on the plain
// rows, while the case with latitude 80 ends up in the sea of row 0.
json worldValid() {
    json document = {{"schema_version", 1}, {"types", unitTypes()}};
    document["world_units"] = {{{"id", 1}, {"side", 0}, {"name", "Wien"}, {"type", "pz"},
                                {"longitude", 16.37}, {"latitude", 0.0}}};
    return document;
}

// Catches std::exception rather than one particular type, so an error of any standard kind is
// compared by its text. A document that loads yields "geladen", which matches no expected message
// and so shows up readably in a failed check.
std::string loadError(const Map& map, const json& document) {
    try {
        armyFrom(map, document);
    } catch (const std::exception& error) {
        return error.what();
    }
    return "geladen";
}

class ArmyFileFailure : public ::testing::TestWithParam<LoaderFailure> {};

TEST_P(ArmyFileFailure, ReportsItsMessage) {
    const LoaderFailure& failure = GetParam();
    // Built anew for each case, so that one case's damage cannot reach another.
    json document = failure.onWorld ? worldValid() : valid();
    failure.change(document);
    EXPECT_EQ(loadError(failure.onWorld ? world() : field(), document),
              "Ungueltige Einheitendaten: " + failure.message);
}

// Shared by wrong JSON types, fractions and values out of range. Even 1.0 and 3.0 are refused with
// it, since a number written with a fraction does not count as an integer.
const std::string numberMessage = "Ungueltiger Einheiten-Zahlenwert";
const std::string nameMessage = "Einheitenname muss 1 bis 48 darstellbare Zeichen enthalten";
const std::string typeMessage = "Doppelter oder leerer Einheitentyp";
const std::string startMessage = "Einheit auf unzugaenglichem Startfeld";

// Returns a reference into the document, so that an assignment in a case changes the document
// itself and not a copy.
json& firstType(json& d) { return d["types"][0]; }
json& firstUnit(json& d) { return d["operation_units"][0]; }

// Each entry gives a test name, the damage and the message without its prefix; a trailing true
// selects the world map and its document. The function at the end turns the name into the test's
// suffix, so names must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Messages, ArmyFileFailure, ::testing::Values(
    LoaderFailure{"SchemaTwo", [](json& d) { d["schema_version"] = 2; }, "Unbekanntes Einheitenschema"},
    LoaderFailure{"SchemaFraction", [](json& d) { d["schema_version"] = 1.0; }, numberMessage},
    LoaderFailure{"NoTypes", [](json& d) { d["types"] = json::array(); }, "Ungueltige Einheitentypen"},
    LoaderFailure{"TypesNotArray", [](json& d) { d["types"] = json::object(); }, "Ungueltige Einheitentypen"},
    LoaderFailure{"ThirtyThreeTypes", [](json& d) {
                // Adds 30 types to the three present, one more than the 32 allowed. Ids run from
                // "3t" to "32t" and stay distinct, so the message cannot come from a repeated id.
                for (int i = 3; i < 33; ++i) {
                    json extra = d["types"][0];
                    extra["id"] = std::to_string(i) + "t";
                    d["types"].push_back(extra);
                }
            }, "Ungueltige Einheitentypen"},
    LoaderFailure{"EmptyTypeId", [](json& d) { firstType(d)["id"] = ""; }, typeMessage},
    LoaderFailure{"RepeatedTypeId", [](json& d) { d["types"][1]["id"] = "pz"; }, typeMessage},
    LoaderFailure{"NameCheckedBeforeId", [](json& d) { d["types"][1]["id"] = "pz"; d["types"][1]["name"] = ""; }, nameMessage},
    LoaderFailure{"NameUmlaut", [](json& d) { firstType(d)["name"] = "Panzer \xc3\xbc"; }, nameMessage},
    LoaderFailure{"NameTooLong", [](json& d) { firstType(d)["name"] = std::string(49, 'a'); }, nameMessage},
    LoaderFailure{"UnknownClass", [](json& d) { firstType(d)["class"] = "artillery"; }, "Unbekannte Einheitenklasse"},
    LoaderFailure{"MovementFraction", [](json& d) { firstType(d)["movement"] = 3.0; }, numberMessage},
    LoaderFailure{"MovementAboveRange", [](json& d) { firstType(d)["movement"] = 21; }, numberMessage},
    LoaderFailure{"RoadCostZero", [](json& d) { firstType(d)["road_cost"] = 0; }, numberMessage},
    LoaderFailure{"TypeAmmoZero", [](json& d) { firstType(d)["ammo"] = 0; }, numberMessage},
    LoaderFailure{"RangeNine", [](json& d) { firstType(d)["range"] = 9; }, numberMessage},
    LoaderFailure{"AttackAsText", [](json& d) { firstType(d)["attack_soft"] = "7"; }, numberMessage},
    LoaderFailure{"CostZero", [](json& d) { firstType(d)["costs"]["forest"] = 0; }, numberMessage},
    LoaderFailure{"WaterPassable", [](json& d) { firstType(d)["costs"]["water"] = 5; },
            "M2-Bodeneinheiten koennen nicht ueber Wasser fahren"},
    LoaderFailure{"ListNotArray", [](json& d) { d["operation_units"] = json::object(); }, "Ungueltige Einheitenliste"},
    LoaderFailure{"TwoHundredFiftySevenUnits", [](json& d) {
                d["operation_units"] = json::array();
                // The ids are distinct but all units share (0, 0). The expected message is the one
                // about the list, so its length has to be checked before the fields are compared.
                for (int i = 1; i <= 257; ++i) {
                    d["operation_units"].push_back(unitAt(i, 0, "pz", {0, 0}));
                }
            }, "Ungueltige Einheitenliste"},
    LoaderFailure{"UnitIdZero", [](json& d) { firstUnit(d)["id"] = 0; }, numberMessage},
    LoaderFailure{"UnitIdHuge", [](json& d) { firstUnit(d)["id"] = 18446744073709551615ull; }, numberMessage},
    LoaderFailure{"SideTwo", [](json& d) { firstUnit(d)["side"] = 2; }, numberMessage},
    LoaderFailure{"UnitName", [](json& d) { firstUnit(d)["name"] = "A_B"; }, nameMessage},
    LoaderFailure{"RepeatedUnitId", [](json& d) { d["operation_units"][1]["id"] = 1; }, "Doppelte Einheiten-ID"},
    LoaderFailure{"RepeatedIdBeforeType", [](json& d) {
                // Two mistakes in one unit: the repeated id must be reported before the unknown
                // type.
                d["operation_units"][1]["id"] = 1;
                d["operation_units"][1]["type"] = "xyz";
            }, "Doppelte Einheiten-ID"},
    LoaderFailure{"UnknownType", [](json& d) { firstUnit(d)["type"] = "xyz"; }, "Unbekannter Einheitentyp: xyz"},
    LoaderFailure{"StrengthEleven", [](json& d) { firstUnit(d)["strength"] = 11; }, numberMessage},
    LoaderFailure{"AmmoAboveType", [](json& d) { firstUnit(d)["ammo"] = 9; }, numberMessage},
    LoaderFailure{"RowNegative", [](json& d) { firstUnit(d)["r"] = -1; }, numberMessage},
    LoaderFailure{"OffMap", [](json& d) { firstUnit(d)["q"] = 5; }, startMessage},
    LoaderFailure{"OnMountain", [](json& d) { firstUnit(d)["q"] = 2; }, startMessage},
    LoaderFailure{"OnWater", [](json& d) { firstUnit(d)["q"] = 1; firstUnit(d)["r"] = 1; }, startMessage},
    LoaderFailure{"SharedField", [](json& d) { d["operation_units"][1]["q"] = 0; d["operation_units"][1]["r"] = 0; },
            "Mehrere Einheiten auf einem Feld"},
    LoaderFailure{"LongitudeText", [](json& d) { d["world_units"][0]["longitude"] = "16"; },
            "Geokoordinaten muessen Zahlen sein", true},
    LoaderFailure{"LongitudeBeyond", [](json& d) { d["world_units"][0]["longitude"] = 180.5; },
            "Ungueltige Einheiten-Geokoordinate", true},
    LoaderFailure{"LatitudeBeyond", [](json& d) { d["world_units"][0]["latitude"] = 95; }, "Ungueltige Geokoordinaten", true},
    LoaderFailure{"WorldUnitAtSea", [](json& d) { d["world_units"][0]["latitude"] = 80; }, startMessage, true}),
    [](const ::testing::TestParamInfo<LoaderFailure>& info) { return std::string(info.param.name); });

TEST(ArmyFile, ReaderErrorsCarryThePrefix) {
    json missingCost = valid();
    missingCost["types"][0]["costs"].erase("scrub");
    json missingList = valid();
    missingList.erase("operation_units");
    // A missing terrain cost, a missing list and a bare string instead of an object. Only the
    // prefix is checked, because the rest of the text is not part of what this test fixes.
    for (const json& document : {missingCost, missingList, json("kein Objekt")}) {
        EXPECT_EQ(loadError(field(), document).rfind("Ungueltige Einheitendaten: ", 0), 0u) << document.dump();
    }
    // The JSON parser refuses comments by default; this goes through the overload that reads from
    // a stream.
    std::istringstream comment(R"({"schema_version":1 /* nein */})");
    try {
        Army::load(field(), comment);
        FAIL() << "comment accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()).rfind("Ungueltige Einheitendaten: ", 0), 0u);
    }
}

TEST(ArmyFile, AppliesDefaultsAndFileOrder) {
    json document = valid();
    document["types"][1].erase("attack_hard");  // infantry keeps attack_soft 7, defense 6 and no range/ammo keys
    // A unit may start without ammunition, although a type with a maximum of 0 is refused.
    document["operation_units"][1]["ammo"] = 0;
    document["operation_units"][1]["strength"] = 4;
    const Army army = armyFrom(field(), document);
    ASSERT_EQ(army.units().size(), 2u);
    const Unit& tank = army.units()[0];
    EXPECT_EQ(tank.id, 1);
    // Movement points are not in the unit's entry; they start at the full value of its type.
    EXPECT_EQ(tank.remaining, 6);
    EXPECT_EQ(tank.strength, 10);
    EXPECT_EQ(tank.ammo, 8);
    EXPECT_FALSE(tank.moved || tank.attacked);
    const Unit& infantry = army.units()[1];
    EXPECT_EQ(infantry.side, 1);
    EXPECT_EQ(infantry.position, (Hex{4, 2}));
    EXPECT_EQ(infantry.ammo, 0);
    EXPECT_EQ(infantry.strength, 4);
    const UnitType& type = army.type(infantry);
    EXPECT_EQ(type.kind, UnitClass::Infantry);
    // The expected 6 differs from the infantry's attack_soft of 7, so a default copied from that
    // value would be noticed.
    EXPECT_EQ(type.attackHard, 6);
    EXPECT_EQ(type.range, 1);
    EXPECT_EQ(type.maxAmmo, 8);
    // A cost of -1 marks terrain the type cannot enter.
    EXPECT_EQ(type.costs[static_cast<int>(Terrain::Mountain)], -1);
    EXPECT_EQ(type.costs[static_cast<int>(Terrain::Hills)], 2);
    // Compares addresses, not contents: find and at must both point to the unit inside the army's
    // own list.
    EXPECT_EQ(army.find(2), &infantry);
    EXPECT_EQ(army.at({4, 2}), &infantry);
    EXPECT_EQ(army.find(3), nullptr);
}

TEST(ArmyFile, ReadsOnlyTheListOfTheMapKind) {
    json operation = valid();
    operation["operation_units"] = json::array();
    // Text in place of a list would be an error if it were read, so loading succeeds only when the
    // other map kind's list is left alone.
    operation["world_units"] = "nicht gelesen";
    EXPECT_TRUE(armyFrom(field(), operation).units().empty());

    json document = worldValid();
    document["operation_units"] = "nicht gelesen";
    const Map map = world();
    const Army army = armyFrom(map, document);
    ASSERT_EQ(army.units().size(), 1u);
    EXPECT_EQ(army.units()[0].position, map.hexAtGeography({16.37, 0.0}));
}

TEST(ArmyFile, TypeLookupOutsideTheListThrows) {
    const Army army = armyFrom(field(), valid());
    Unit stray;
    // The document has three types, so index 7 lies well past the end and must throw instead of
    // reading beyond the list.
    stray.type = 7;
    EXPECT_THROW(army.type(stray), std::out_of_range);
}

TEST(ArmyFile, PathLoaderNamesThePath) {
    json document = valid();
    // The file itself can be read and parsed; it fails only in the unit checks, which shows that
    // the path is put in front of the loader's own message.
    document["operation_units"][1]["id"] = 1;
    const std::filesystem::path path = testing::writeFile("units.json", document.dump());
    try {
        Army::load(field(), path);
        FAIL() << "repeated id accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()),
                  path.string() + ": Ungueltige Einheitendaten: Doppelte Einheiten-ID");
    }
    const std::filesystem::path missing = testing::testPath("fehlt.json");
    const std::filesystem::path directory = missing.parent_path();
    // On some platforms a directory can be opened like a file and fails only on reading, so it is
    // tried beside the missing file. Both must give the same message.
    for (const auto& unreadable : {missing, directory}) {
        try {
            Army::load(field(), unreadable);
            FAIL() << "unreadable file accepted: " << unreadable;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), "Einheitendaten fehlen: " + unreadable.string());
        }
    }
    std::filesystem::remove(path);
}

// An army made in code passes the unit list's checks: each broken unit is refused with the
// loader's message, a valid list is kept in order with full movement points.
TEST(ArmyFile, ComposedArmiesFollowTheUnitListRules) {
    const Map map = field();
    // Loaded only for its list of types, which is passed on to compose.
    const Army types = armyFrom(map, valid());
    // Strength and ammo are left at the defaults of Unit, which have to pass the checks, or the
    // valid army at the end would be refused.
    const auto unit = [](int id, int side, int type, Hex position) {
        Unit made;
        made.id = id;
        made.side = side;
        made.type = type;
        made.name = "Einheit " + std::to_string(id);
        made.position = position;
        return made;
    };
    // Returns the bare message: armies made in code get no "Ungueltige Einheitendaten" prefix.
    // "erzeugt" stands for an army that was accepted.
    const auto error = [&](const std::vector<Unit>& units) {
        try {
            Army::compose(map, types.types(), units);
        } catch (const std::runtime_error& failure) {
            return std::string(failure.what());
        }
        return std::string("erzeugt");
    };
    Unit nameless = unit(2, 1, 1, {4, 2});
    // The name is not empty; the underscore is what makes it invalid, as in the UnitName case.
    nameless.name = "Einheit_2";
    Unit weak = unit(2, 1, 1, {4, 2});
    weak.strength = 0;
    Unit hoarder = unit(2, 1, 1, {4, 2});
    // One above the type's maximum, so 9 where that maximum is 8.
    hoarder.ammo = types.types()[1].maxAmmo + 1;
    const Unit first = unit(1, 0, 0, {0, 0});
    // Every list starts with the same valid unit, so the message can only come from the second
    // one.
    EXPECT_EQ(error({first, unit(1, 1, 1, {4, 2})}), "Doppelte Einheiten-ID");
    EXPECT_EQ(error({first, unit(2, 1, 1, {1, 1})}), startMessage) << "the lake";
    EXPECT_EQ(error({first, unit(2, 1, 1, {2, 0})}), startMessage) << "the mountain";
    EXPECT_EQ(error({first, unit(2, 1, 1, {9, 0})}), startMessage) << "off the map";
    EXPECT_EQ(error({first, unit(2, 1, 1, {0, 0})}), "Mehrere Einheiten auf einem Feld");
    EXPECT_EQ(error({first, unit(2, 2, 1, {4, 2})}), numberMessage);
    // Type is an index here, not an id: with three types 0 to 2 are valid and 3 is the first one
    // outside.
    EXPECT_EQ(error({first, unit(2, 1, 3, {4, 2})}), numberMessage);
    EXPECT_EQ(error({first, weak}), numberMessage);
    EXPECT_EQ(error({first, hoarder}), numberMessage);
    EXPECT_EQ(error({first, nameless}), nameMessage);
    // A valid unit that looks as if it had already acted. compose must accept it but reset its
    // movement points and its moved flag.
    Unit tired = unit(2, 1, 1, {4, 2});
    tired.remaining = 0;
    tired.moved = true;
    const Army army = Army::compose(map, types.types(), {first, tired});
    ASSERT_EQ(army.units().size(), 2u);
    EXPECT_EQ(army.units()[1].remaining, types.types()[1].movement);
    EXPECT_FALSE(army.units()[1].moved);
}

}  // namespace
}  // namespace zalvek
