/*
 * Checks the loading of named water areas from JSON and the two ways of asking for them: by
 * longitude and latitude against polygons, and by hex field against row spans. Small helpers
 * assemble a document from text pieces, and seasFrom writes it to a file and loads it. The failure
 * cases use the same helpers, each changing one detail of a document and expecting the exact
 * message.
 */
#include "GeoFixtures.hpp"
#include "Seas.hpp"

#include <gtest/gtest.h>

namespace zalvek {
namespace {

using testing::errorOf;
using testing::MessageCase;
using testing::writeFile;

Seas seasFrom(const std::string& document) { return Seas::load(writeFile("seas.json", document)); }

// The extra text is pasted behind the polygons, so it must start with a comma; the name doubles as
// the id.
std::string area(const std::string& name, const std::string& extra = "", const std::string& polygons = "[]") {
    return R"({"id":")" + name + R"(","name":")" + name + R"(","polygons":)" + polygons + extra + "}";
}

// Here the extra text stands before the areas and must end with a comma. Passing an empty string
// leaves out the grid size.
std::string water(const std::string& areas, const std::string& extra = R"("width":6,"height":4,)") {
    return R"({"schema_version":1,)" + extra + R"("areas":[)" + areas + "]}";
}

TEST(Seas, PolygonsAnswerByNameWithFoldedLongitude) {
    // Longitude 190 folds to -170, which lies in both rectangles, so the first area listed
    // answers. Longitude 180 folds to -180, on their shared western border, which counts as
    // inside. Only the second area reaches -155.
    const Seas seas = seasFrom(water(
        area("Nordmeer", R"(,"kind":"sea")", "[[[[-180,0],[-160,0],[-160,10],[-180,10]]]]") + "," +
            area("Zweitmeer", "", "[[[[-180,0],[-150,0],[-150,10],[-180,10]]]]"),
        ""));
    EXPECT_EQ(seas.at({190, 5}), "Nordmeer");
    EXPECT_EQ(seas.at({180, 5}), "Nordmeer");
    EXPECT_EQ(seas.at({-155, 5}), "Zweitmeer");
    EXPECT_EQ(seas.at({0, 5}), std::nullopt);
    EXPECT_EQ(seas.gridWidth(), 0);
    EXPECT_FALSE(seas.atHex({0, 0}, 0, 0));
    EXPECT_FALSE(seas.containsHex({0, 0}, 0, 0));
}

TEST(Seas, FieldsKindsAndDetails) {
    // A span is row, first column and length: [1,2,4] covers columns 2 to 5 of row 1. The
    // water_hex_spans entry fills row 0 without a name, so containsHex is true there while atHex
    // finds nothing.
    const Seas lakes = seasFrom(water(
        area("See", R"(,"kind":"lake","detail":true,"hex_spans":[[1,2,4],[3,0,1]])") + "," +
            area("Arm", R"(,"kind":"river_arm","hex_spans":[[1,5,1],[2,0,1]])") + "," +
            area("See", R"(,"kind":"sea")") + "," + area("Offen", R"(,"kind":"ocean")") + "," +
            area("Ohne"),
        R"("width":6,"height":4,"water_hex_spans":[[0,0,6]],)"));
    // Storage column = q + r / 2, wrapped into 0..5.
    const struct {
        Hex h;
        std::optional<std::string> name;
        bool contained;
    } fields[] = {
        {{2, 1}, "See", true},           // row 1, column 2
        {{5, 1}, "See", true},           // listed by both areas: the first one wins
        {{-1, 2}, "Arm", true},          // row 2, column 0
        {{5, 2}, "Arm", true},           // column 6 wraps onto column 0
        {{4, 2}, std::nullopt, false},   // row 2, column 5
        {{0, 0}, std::nullopt, true},    // unnamed inland water only
        {{-1, 0}, std::nullopt, true},   // wrapped copy of column 5
        {{-1, 3}, "See", true},          // row 3, column 0
        {{1, 3}, std::nullopt, false},
        {{0, 4}, std::nullopt, false},   // below the grid
        {{0, -1}, std::nullopt, false},  // above the grid
    };
    for (const auto& field : fields) {
        EXPECT_EQ(lakes.atHex(field.h, 6, 4), field.name) << field.h.q << "," << field.h.r;
        EXPECT_EQ(lakes.containsHex(field.h, 6, 4), field.contained) << field.h.q << "," << field.h.r;
    }
    // The caller's map size must equal the loaded 6 x 4 grid; otherwise even a covered field gets
    // no answer.
    EXPECT_FALSE(lakes.atHex({2, 1}, 7, 4));
    EXPECT_FALSE(lakes.containsHex({0, 0}, 6, 5));

    EXPECT_TRUE(lakes.isLocalMarine("See"));  // the first area of the name decides
    EXPECT_TRUE(lakes.isLocalMarine("Arm"));
    EXPECT_FALSE(lakes.isLocalMarine("Offen"));
    EXPECT_FALSE(lakes.isLocalMarine("Ohne"));
    EXPECT_FALSE(lakes.isLocalMarine("Unbekannt"));
    EXPECT_TRUE(lakes.isRiverArm("Arm"));
    EXPECT_FALSE(lakes.isRiverArm("See"));
    // Areas sharing a name are not merged: See appears twice among the five, and only its first
    // entry asks for detail. Status and sovereign fall back to defaults, since no area gives them.
    ASSERT_EQ(lakes.detailAreas().size(), 1u);
    EXPECT_EQ(lakes.detailAreas()[0].name, "See");
    EXPECT_EQ(lakes.areas().size(), 5u);
    EXPECT_EQ(lakes.areas()[0].status, "country");
    EXPECT_EQ(lakes.areas()[0].sovereignId, "");
}

class SeasFailure : public ::testing::TestWithParam<MessageCase> {};

TEST_P(SeasFailure, ReportsItsMessage) {
    EXPECT_EQ(errorOf([] { seasFrom(GetParam().document); }), GetParam().message);
}

// Limits are tested just past the edge: columns 2 to 6 in a grid six wide, or row 4 of four. The
// tooManyFields grid has 8192 * 3907 = 32,006,144 fields. Even an empty span list needs a grid
// size, and a ring of three points is too short.
INSTANTIATE_TEST_SUITE_P(
    Messages, SeasFailure,
    ::testing::Values(
        MessageCase{"schema", R"({"schema_version":2,"areas":[]})", "Unbekanntes Gewaesserschema"},
        MessageCase{"negativeWidth", water("", R"("width":-1,"height":4,)"),
                    "Ungueltige Gewaesserrastergroesse"},
        MessageCase{"height8193", water("", R"("width":1,"height":8193,)"),
                    "Ungueltige Gewaesserrastergroesse"},
        MessageCase{"tooManyFields", water("", R"("width":8192,"height":3907,)"),
                    "Ungueltige Gewaesserrastergroesse"},
        MessageCase{"coordinate", water(area("A", "", "[[[[0,91],[1,0],[1,1],[0,1]]]]")),
                    "Ungueltige Gewaesserkoordinate"},
        MessageCase{"ring", water(area("A", "", "[[[[0,0],[1,0],[1,1]]]]")), "Ungueltiger Gewaesserring"},
        MessageCase{"polygon", water(area("A", "", "[[]]")), "Leeres Gewaesserpolygon"},
        MessageCase{"spansWithoutGrid", water(area("A", R"(,"hex_spans":[])"), ""),
                    "Fehlendes Gewaesserraster"},
        MessageCase{"spanPastWidth", water(area("A", R"(,"hex_spans":[[0,2,5]])")),
                    "Ungueltige Seerasterzeile"},
        MessageCase{"spanEmpty", water(area("A", R"(,"hex_spans":[[0,2,0]])")), "Ungueltige Seerasterzeile"},
        MessageCase{"spanRow", water(area("A", R"(,"hex_spans":[[4,0,1]])")), "Ungueltige Seerasterzeile"},
        MessageCase{"spanShort", water(area("A", R"(,"hex_spans":[[0,0]])")), "Ungueltige Seerasterzeile"},
        MessageCase{"inlandWithoutGrid", water("", R"("water_hex_spans":[],)"),
                    "Fehlendes Binnengewaesserraster"},
        MessageCase{"inlandSpan", water("", R"("width":6,"height":4,"water_hex_spans":[[0,6,1]],)"),
                    "Ungueltige Binnengewaesserrasterzeile"}));

TEST(Seas, UnreadableFileIsNamed) {
    const std::filesystem::path missing = testing::testPath("fehlt.json");
    EXPECT_EQ(errorOf([&] { Seas::load(missing); }), "Gewaesserdatei nicht lesbar: " + missing.string());
}

}  // namespace
}  // namespace zalvek
