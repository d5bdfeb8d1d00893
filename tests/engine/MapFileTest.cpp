/*
 * Builds small valid map documents as JSON, changes them and loads them as text through mapFrom
 * or, for files on disk, through Map::load. The failure table pairs a changed document with its
 * expected message, and one parameterised test runs the table through loadError. The other tests
 * load documents at or inside the limits and inspect the resulting map, or check how messages are
 * worded for library errors and paths. Base documents are returned by value, so a change made for
 * one case cannot reach another.
 */
#include "MapFixtures.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

namespace zalvek {
namespace {

using nlohmann::json;
using testing::mapFrom;

// A valid schema-3 world of 5 x 3 fields: plains with a city pair and a lake in row 1.
json world() {
    // Row 1 puts the cities in storage columns 0 and 1 and the lake in column 2; cases below rely
    // on these positions. The runs of a row must add up to the width of 5, or the document stops
    // loading.
    return json::parse(R"({"schema_version":3,"width":5,"height":3,"name":"Welt","layout":"odd-r",
        "wrap_horizontal":true,"kind":"world","terrain_rows":["p5","c2w1p2","p5"],"river_edges":[]})");
}

// A valid schema-1 operational map of 2 x 2 fields.
json tiles() {
    // No layout, kind or wrap is given, so the defaults apply: not a world map, and not odd-r.
    // Cases address tiles by index: 1 is the forest with the road, 2 the water, 3 the field {1,
    // 1}.
    return json::parse(R"({"schema_version":1,"width":2,"height":2,"name":"Feld","tiles":[
        {"q":0,"r":0,"terrain":"plain"},{"q":1,"r":0,"terrain":"forest","road":true},
        {"q":0,"r":1,"terrain":"water"},{"q":1,"r":1,"terrain":"plain"}],"river_edges":[]})");
}

// The schema-2 form of the world: runs alternate between water and land, starting with water.
// [0,5] is no water and five land fields, [5] is all water, [2,3] is two water and three land
// fields.
json landSea() {
    json document = world();
    document["schema_version"] = 2;
    document["terrain_rows"] = json::parse("[[0,5],[5],[2,3]]");
    return document;
}

// Leaves out width_class and bridge; cases that need them add them to the result. Coordinates are
// axial: in the odd-r world q equals the storage column in rows 0 and 1, while row 2 starts at q
// -1.
json edge(Hex a, Hex b) {
    return {{"a", {{"q", a.q}, {"r", a.r}}}, {"b", {{"q", b.q}, {"r", b.r}}}};
}

// Dumping to text keeps number types visible to the loader: 2.0 stays fractional and is not taken
// for the integer 2. Only std::runtime_error is caught, so another exception type escapes and
// fails the test.
std::string loadError(const json& document) {
    try {
        mapFrom(document.dump());
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    // Lacks the message prefix, so an accepted document can never match an expected failure.
    return "geladen";
}

// One row of the failure table. The document is a function, so its JSON is built when the test
// runs; the message omits the common prefix. The name ends up in the test name and must be unique,
// with only letters, digits and underscores.
struct Failure {
    const char* name;
    std::function<json()> document;
    std::string message;
};

// GoogleTest finds this through the argument's namespace; without it, a case would be printed as
// raw bytes.
void PrintTo(const Failure& failure, std::ostream* out) { *out << failure.name; }

class MapFileFailure : public ::testing::TestWithParam<Failure> {};

TEST_P(MapFileFailure, ReportsItsMessage) {
    EXPECT_EQ(loadError(GetParam().document()), "Ungueltige Kartendaten: " + GetParam().message);
}

template <typename Change>
std::function<json()> changed(std::function<json()> base, Change change) {
    // Both are captured by copy, because the returned function is stored in the table and runs
    // after this call has ended.
    return [base, change] {
        json document = base();
        change(document);
        return document;
    };
}

const std::string integerMessage = "Ganzzahl im gueltigen Bereich erwartet";
const std::string sizeMessage = "Karte zu gross: maximal 8192 je Achse und 32 Millionen Felder";
const std::string coverMessage = "RLE-Reihe muss genau width Felder abdecken";
const std::string lengthMessage = "Ungueltige RLE-Laenge";

// Works on its own copy of the document: an existing key is replaced, a new one added.
json rowsWith(json document, const char* key, std::vector<std::string> rows) {
    document[key] = rows;
    return document;
}

// Each case breaks a loadable document in one way, so the message points at that rule. 8192 x 3907
// is 32,006,144 fields, over the limit although both axes are allowed. Size cases keep the three
// terrain rows, so the size has to be checked before the row count. With a width of 5, p2w4
// overshoots and is a length error, while p2w2 covers only 4 fields and is a cover error.
INSTANTIATE_TEST_SUITE_P(Messages, MapFileFailure, ::testing::Values(
    Failure{"FractionalVersion", changed(world, [](json& d) { d["schema_version"] = 2.0; }), integerMessage},
    Failure{"IntegerBeyondRange", changed(tiles, [](json& d) { d["tiles"][0]["q"] = 100001; }), integerMessage},
    Failure{"VersionFour", changed(world, [](json& d) { d["schema_version"] = 4; }),
            "Nicht unterstuetzte Karten-Schemaversion (erwartet: 1 bis 3)"},
    Failure{"ZeroWidth", changed(world, [](json& d) { d["width"] = 0; }), sizeMessage},
    Failure{"TallMap", changed(world, [](json& d) { d["height"] = 8193; }), sizeMessage},
    Failure{"TooManyFields", changed(world, [](json& d) { d["width"] = 8192; d["height"] = 3907; }), sizeMessage},
    Failure{"EmptyName", changed(world, [](json& d) { d["name"] = ""; }),
            "Kartenname muss 1 bis 100 Zeichen enthalten"},
    Failure{"LongName", changed(world, [](json& d) { d["name"] = std::string(101, 'x'); }),
            "Kartenname muss 1 bis 100 Zeichen enthalten"},
    Failure{"Layout", changed(world, [](json& d) { d["layout"] = "hex"; }), "Unbekanntes Kartenlayout"},
    Failure{"WrapWithoutOffset", changed(tiles, [](json& d) { d["wrap_horizontal"] = true; }),
            "Horizontaler Uebergang benoetigt odd-r-Layout"},
    Failure{"Kind", changed(world, [](json& d) { d["kind"] = "campaign"; }), "Unbekannter Kartentyp"},
    Failure{"WorldWithoutWrap", changed(world, [](json& d) { d["wrap_horizontal"] = false; }),
            "Weltkarte benoetigt horizontalen Uebergang"},
    Failure{"CompactOperational", changed(world, [](json& d) { d["kind"] = "operational"; }),
            "Schema 3 erwartet eine kompakte Weltkarte"},
    Failure{"CompactWithTiles", changed(world, [](json& d) { d["tiles"] = json::array(); }),
            "Schema 3 erwartet eine kompakte Weltkarte"},
    Failure{"CompactRowCount", changed(world, [](json& d) { d["terrain_rows"].erase(0); }),
            "Ungueltige Anzahl Gelaendereihen"},
    Failure{"RunTooLong", changed(world, [](json& d) { d["terrain_rows"][0] = "p2w4"; }), lengthMessage},
    Failure{"RowTooShort", changed(world, [](json& d) { d["terrain_rows"][0] = "p2w2"; }), coverMessage},
    Failure{"EmptyRow", changed(world, [](json& d) { d["terrain_rows"][0] = ""; }), coverMessage},
    Failure{"UnknownCode", changed(world, [](json& d) { d["terrain_rows"][0] = "x5"; }), "Unbekannter RLE-Code"},
    Failure{"ZeroRun", changed(world, [](json& d) { d["terrain_rows"][0] = "p0p5"; }), lengthMessage},
    Failure{"NegativeRun", changed(world, [](json& d) { d["terrain_rows"][0] = "p-1"; }), lengthMessage},
    Failure{"RunWithoutDigits", changed(world, [](json& d) { d["terrain_rows"][0] = "pp5"; }), lengthMessage},
    Failure{"LandSeaWithTiles", changed(landSea, [](json& d) { d["tiles"] = json::array(); }),
            "Schema 2 erwartet eine Land-Meer-Weltkarte ohne tiles"},
    Failure{"LandSeaRowCount", changed(landSea, [](json& d) { d["terrain_rows"].erase(0); }),
            "terrain_rows muss genau height Reihen enthalten"},
    Failure{"LandSeaEmptyRow", changed(landSea, [](json& d) { d["terrain_rows"][0] = json::array(); }),
            "Leere oder ungueltige RLE-Reihe"},
    Failure{"LandSeaZeroInside", changed(landSea, [](json& d) { d["terrain_rows"][0] = {2, 0, 3}; }), lengthMessage},
    Failure{"LandSeaShort", changed(landSea, [](json& d) { d["terrain_rows"][0] = {2, 2}; }), coverMessage},
    Failure{"TilesWithRows", changed(tiles, [](json& d) { d["terrain_rows"] = json::array(); }),
            "terrain_rows benoetigt Schema 2"},
    Failure{"TileCount", changed(tiles, [](json& d) { d["tiles"].erase(3); }),
            "Fuer jedes Hexfeld muss genau ein Eintrag in tiles existieren"},
    Failure{"TileOffMap", changed(tiles, [](json& d) { d["tiles"][3]["q"] = 2; }), "Ungueltige Hexkoordinate in tiles"},
    Failure{"TileTwice", changed(tiles, [](json& d) { d["tiles"][3] = d["tiles"][0]; }), "Doppeltes Hexfeld in tiles"},
    Failure{"TileTerrain", changed(tiles, [](json& d) { d["tiles"][0]["terrain"] = "Plain"; }),
            "Unbekanntes Gelaende: Plain"},
    Failure{"TileBridgeWithoutRoad", changed(tiles, [](json& d) { d["tiles"][0]["bridge"] = true; }),
            "Eine Bruecke benoetigt eine Strasse"},
    Failure{"EdgesNotArray", changed(world, [](json& d) { d["river_edges"] = json::object(); }),
            "river_edges muss ein Array sein"},
    Failure{"EdgeWidth", changed(world, [](json& d) {
                json e = edge({0, 0}, {1, 0});
                e["width_class"] = 4;
                d["river_edges"].push_back(e);
            }), "Flussbreite muss Klasse 1 bis 3 sein"},
    Failure{"EdgeOffMap", changed(world, [](json& d) { d["river_edges"].push_back(edge({4, 0}, {5, 0})); }),
            "Flusskante ausserhalb der Karte"},
    Failure{"EdgeNotAdjacent", changed(world, [](json& d) { d["river_edges"].push_back(edge({0, 0}, {2, 0})); }),
            "Flusskante muss benachbarte Felder verbinden"},
    Failure{"EdgeBridgeAtWater", changed(world, [](json& d) {
                // Column 1 is a city, so the refusal shows that one land side is not enough.
                json e = edge({2, 1}, {1, 1});  // storage column 2 of row 1 is the lake
                e["bridge"] = true;
                d["river_edges"].push_back(e);
            }), "Kantenbruecke benoetigt zwei Landfelder"},
    Failure{"EdgeTwiceReversed", changed(world, [](json& d) {
                // The same pair in both directions: an edge is recognised whatever the order of a
                // and b.
                d["river_edges"].push_back(edge({0, 0}, {1, 0}));
                d["river_edges"].push_back(edge({1, 0}, {0, 0}));
            }), "Doppelte Flusskante"},
    Failure{"RiverRowsInLandSea", [] { return rowsWith(landSea(), "river_rows", {"a5", "a5", "a5"}); },
            "river_rows benoetigt Schema 3"},
    Failure{"RiverRowCount", [] { return rowsWith(world(), "river_rows", {"a5"}); }, "Ungueltige Anzahl Flussreihen"},
    Failure{"RiverOffSouthEdge", [] { return rowsWith(world(), "river_rows", {"a5", "a5", "a2c1a2"}); },
            "Flusskante ausserhalb der Karte"},
    Failure{"RiverRowDuplicatesEdge", changed(
                [] { return rowsWith(world(), "river_rows", {"b1a4", "a5", "a5"}); },
                [](json& d) { d["river_edges"].push_back(edge({1, 0}, {0, 0})); }),
            "Doppelte Flusskante"},
    Failure{"WidthRowsInTiles", [] { return rowsWith(tiles(), "river_width_rows", {"A2", "A2"}); },
            "river_width_rows benoetigt Schema 3"},
    Failure{"WidthRowCount", [] { return rowsWith(world(), "river_width_rows", {"A5"}); },
            "Ungueltige Anzahl Flussbreitenreihen"},
    Failure{"WidthWithoutRiver", [] { return rowsWith(world(), "river_width_rows", {"C1A4", "A5", "A5"}); },
            "Breitenklasse ohne Flusskante"},
    Failure{"BridgeRowsInLandSea", [] { return rowsWith(landSea(), "bridge_rows", {"a5", "a5", "a5"}); },
            "bridge_rows benoetigt Schema 3"},
    Failure{"BridgeRowCount", [] { return rowsWith(world(), "bridge_rows", {"a5", "a5"}); },
            "Ungueltige Anzahl Brueckenreihen"},
    Failure{"BridgeWithoutRiver", [] { return rowsWith(world(), "bridge_rows", {"b1a4", "a5", "a5"}); },
            "Bruecke ohne zugehoerigen Fluss"},
    Failure{"BridgeAtWater", changed(
                [] { return rowsWith(world(), "bridge_rows", {"a5", "a1b1a3", "a5"}); },
                [](json& d) { d["river_rows"] = {"a5", "a1b1a3", "a5"}; }),
            "Bruecke benoetigt zwei Landufer"}),
    [](const ::testing::TestParamInfo<Failure>& info) { return std::string(info.param.name); });

// Covers a missing key, a document that is not an object and broken syntax. Only the start of the
// message is fixed here: rfind with position 0 returns 0 exactly when the text begins with the
// prefix.
TEST(MapFile, LibraryErrorsAreWrapped) {
    json missing = world();
    missing.erase("river_edges");
    EXPECT_EQ(loadError(missing).rfind("Ungueltige Kartendaten: ", 0), 0u);
    EXPECT_EQ(loadError(json("kein Objekt")).rfind("Ungueltige Kartendaten: ", 0), 0u);
    try {
        // Called directly, because broken text cannot be held in a json value and so cannot go
        // through loadError.
        mapFrom("{ nicht json");
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()).rfind("Ungueltige Kartendaten: ", 0), 0u);
    }
}

TEST(MapFile, CompactRowsDecodeToFields) {
    json document = world();
    // Run lengths are decimal and may have leading zeros: a02 is two fields. Row 1 is two cities,
    // one water and two farmland fields, which puts farmland in column 4.
    document["terrain_rows"] = {"p2w3", "c2w1a02", "f05"};
    const Map map = mapFrom(document.dump());
    const Terrain first[] = {Terrain::Plain, Terrain::Plain, Terrain::Water, Terrain::Water, Terrain::Water};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(map.at(map.hexAt(c, 0)).terrain, first[c]);
        EXPECT_EQ(map.at(map.hexAt(c, 2)).terrain, Terrain::Forest);
    }
    EXPECT_EQ(map.at(map.hexAt(4, 1)).terrain, Terrain::Farmland);
    EXPECT_TRUE(map.isWorld());
    EXPECT_FALSE(map.hasRoads());
}

// Row 0 shows where a zero run is accepted: at the start, for a row that begins with land. In row
// 2 the water ends after column 1.
TEST(MapFile, LandSeaRowsAlternateFromWater) {
    const Map map = mapFrom(landSea().dump());
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(map.at(map.hexAt(c, 0)).terrain, Terrain::Plain);
        EXPECT_EQ(map.at(map.hexAt(c, 1)).terrain, Terrain::Water);
        EXPECT_EQ(map.at(map.hexAt(c, 2)).terrain, c < 2 ? Terrain::Water : Terrain::Plain);
    }
}

TEST(MapFile, TilesCarryRoadsAndBridges) {
    json document = tiles();
    // The road has to be set along with the bridge, since a bridge without a road is refused.
    document["tiles"][3]["road"] = true;
    document["tiles"][3]["bridge"] = true;
    const Map map = mapFrom(document.dump());
    EXPECT_TRUE(map.hasRoads());
    EXPECT_TRUE(map.at({1, 0}).road);
    EXPECT_FALSE(map.at({1, 0}).bridge);
    EXPECT_TRUE(map.at({1, 1}).bridge);
    EXPECT_EQ(map.at({0, 1}).terrain, Terrain::Water);
    EXPECT_FALSE(map.isWorld());
    EXPECT_EQ(map.name(), "Feld");
}

// Five edges result: one explicit, three from row 0 and one from row 1. Width and bridge rows
// describe edges that must exist as rivers, so the letters of the three arrays have to line up by
// column.
TEST(MapFile, EdgeRowsFollowTheirOrderAndWrap) {
    json document = world();
    document["river_edges"].push_back(edge({0, 2}, {1, 2}));
    // Row 0: column 0 east + south-east, last column east (wraps to column 0).
    // Row 1: columns 0..1 (the city pair): east edge of column 0 joins the two cities.
    document["river_rows"] = {"d1a3b1", "b1a4", "a5"};
    document["river_width_rows"] = {"H1A4", "A5", "A5"};  // east class 3, south-east class 1
    document["bridge_rows"] = {"a4b1", "a5", "a5"};
    const Map map = mapFrom(document.dump());
    const auto& rivers = map.rivers();
    // ASSERT stops the test here if the list is shorter, before rivers[4] would be read out of
    // bounds.
    ASSERT_EQ(rivers.size(), 5u);
    EXPECT_EQ(rivers[0].a, (Hex{0, 2}));                   // explicit edges come first
    EXPECT_EQ(rivers[1].b, (Hex{1, 0}));                   // then rows: east before south-east
    EXPECT_EQ(rivers[2].b, (Hex{0, 1}));
    EXPECT_EQ(rivers[3].a, map.hexAt(4, 0));
    EXPECT_EQ(rivers[3].b, map.hexAt(0, 0));               // across the seam
    EXPECT_EQ(rivers[1].widthClass, 3);
    EXPECT_EQ(rivers[2].widthClass, 1);
    EXPECT_TRUE(rivers[3].bridge);
    EXPECT_TRUE(rivers[4].cityCrossing);                   // between the two city fields
    EXPECT_FALSE(rivers[1].cityCrossing);
}

// The accepting side of the limits: 100 characters where 101 are refused, and 3906 rows where 3907
// are.
TEST(MapFile, LimitsThatStillLoad) {
    json document = world();
    document["name"] = std::string(100, 'n');
    EXPECT_EQ(mapFrom(document.dump()).name().size(), 100u);

    document = world();
    document["width"] = 8192;
    document["height"] = 3906;
    // One run fills a whole row, which keeps the text short for a map of almost 32 million fields.
    document["terrain_rows"] = std::vector<std::string>(3906, "w8192");
    const Map largest = mapFrom(document.dump());
    EXPECT_EQ(largest.width() * largest.height(), 31997952);
}

// If opening fails, the path follows the message and the prefix for invalid data is absent; if the
// content is invalid, the path comes first.
TEST(MapFile, PathLoaderNamesThePath) {
    // The process id keeps test processes that run at the same time from sharing a file.
    const std::filesystem::path missing =
        std::filesystem::temp_directory_path() / ("zalvek-fehlt-" + std::to_string(getpid()) + ".json");
    std::filesystem::remove(missing);
    try {
        Map::load(missing);
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "Karte kann nicht geoeffnet werden: " + missing.string());
    }
    // A directory cannot be opened as a map either.
    const std::filesystem::path directory = std::filesystem::temp_directory_path();
    try {
        Map::load(directory);
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "Karte kann nicht geoeffnet werden: " + directory.string());
    }
    const std::filesystem::path broken =
        std::filesystem::temp_directory_path() / ("zalvek-kaputt-" + std::to_string(getpid()) + ".json");
    // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
    // closed before it is loaded. With no other keys present, the version has to be judged before
    // they are looked up.
    std::ofstream(broken) << R"({"schema_version":9})";
    try {
        Map::load(broken);
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), broken.string() +
                  ": Ungueltige Kartendaten: Nicht unterstuetzte Karten-Schemaversion (erwartet: 1 bis 3)");
    }
    std::filesystem::remove(broken);
}

}  // namespace
}  // namespace zalvek
