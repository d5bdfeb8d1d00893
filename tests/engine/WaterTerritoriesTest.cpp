#include "GeoFixtures.hpp"
#include "MapFixtures.hpp"
#include "WaterTerritories.hpp"

#include <gtest/gtest.h>

namespace zalvek {
namespace {

using testing::errorOf;
using testing::MessageCase;
using testing::writeFile;

// A 6 x 4 world and three countries; the files name them as ["CCC", "AAA"], so file owner 0
// is entry 2 and file owner 1 is entry 0.
struct WaterTerritoriesTest : ::testing::Test {
    Map map = testing::mapFrom(testing::worldDocument(6, 4, R"(["w6","w6","w6","w6"])"));
    Countries countries = Countries::load(writeFile("countries.json", R"({"schema_version":1,"countries":[
        {"id":"AAA","name":"A","polygons":[]},{"id":"BBB","name":"B","polygons":[]},
        {"id":"CCC","name":"C","polygons":[]}]})"));

    WaterTerritories load(const std::string& layers, const std::string& size = R"("width":6,"height":4)") {
        return WaterTerritories::load(
            map, countries,
            writeFile("water.json", R"({"schema_version":1,)" + size + R"(,"countries":["CCC","AAA"],)" +
                                        layers + "}"));
    }
};

TEST_F(WaterTerritoriesTest, QueriesFindSpansWithWrappedColumns) {
    const WaterTerritories water = load(R"("spans":[[0,0,2,0],[0,3,3,1],[2,1,1,1]],
        "marine_spans":[[0,4,2,1]],"land_spans":[[1,0,6,0]],"interior_water_spans":[[0,3,1,1]])");
    const struct {
        Hex h;
        std::optional<std::size_t> owner;
        bool marine;
        bool interior;
    } fields[] = {
        {{0, 0}, 2, false, false},
        {{1, 0}, 2, false, false},
        {{2, 0}, std::nullopt, false, false},  // between two spans
        {{3, 0}, 0, false, true},
        {{5, 0}, 0, true, false},              // last field of the row
        {{-1, 0}, 0, true, false},             // q = -1 is column 5
        {{6, 0}, 2, false, false},             // column 6 wraps onto column 0
        {{0, 2}, 0, false, false},             // row 2 starts at q = -1: column 1
        {{0, 1}, std::nullopt, false, false},  // land supplement only
        {{0, 4}, std::nullopt, false, false},  // below the grid
        {{0, -1}, std::nullopt, false, false},
    };
    for (const auto& field : fields) {
        EXPECT_EQ(water.atHex(field.h, 6, 4), field.owner) << field.h.q << "," << field.h.r;
        EXPECT_EQ(water.isMarineAtHex(field.h, 6, 4), field.marine) << field.h.q << "," << field.h.r;
        EXPECT_EQ(water.isInteriorAtHex(field.h, 6, 4), field.interior) << field.h.q << "," << field.h.r;
    }
    // A map of another size gets no answer, even inside a span.
    EXPECT_EQ(water.atHex({0, 0}, 7, 4), std::nullopt);
    EXPECT_FALSE(water.isMarineAtHex({5, 0}, 6, 5));
    EXPECT_FALSE(water.isInteriorAtHex({3, 0}, 5, 4));

    ASSERT_EQ(water.landSpans(1).size(), 1u);
    EXPECT_EQ(water.landSpans(1)[0].end, 6);
    EXPECT_EQ(water.landSpans(1)[0].owner, 2u);
    EXPECT_TRUE(water.marineSpans(3).empty());
    EXPECT_EQ(water.waterSpans(0).size(), 2u);
    EXPECT_EQ(water.width(), 6);
    EXPECT_EQ(water.height(), 4);
}

TEST_F(WaterTerritoriesTest, SpansEndingAtTheWidthOrTouchingAreAccepted) {
    const WaterTerritories water = load(R"("spans":[[1,0,1,0],[1,1,2,1],[1,3,3,0]])");
    EXPECT_EQ(water.waterSpans(1).size(), 3u);
    EXPECT_EQ(water.atHex({4, 1}, 6, 4), 2u);
    EXPECT_EQ(WaterTerritories().atHex({0, 0}, 0, 0), std::nullopt);
}

struct LayerMessages {
    const char* key;
    std::string row;
    std::string assignment;
    std::string overlap;
};

class WaterLayerFailure : public WaterTerritoriesTest,
                          public ::testing::WithParamInterface<LayerMessages> {
protected:
    std::string errorWith(const std::string& spans) {
        const std::string layer = GetParam().key;
        // Interior water needs water of its country underneath.
        const std::string base = layer == "spans" ? "" : R"("spans":[[0,0,6,0]],)";
        return errorOf([&] { load(base + "\"" + layer + "\":" + spans); });
    }
};

TEST_P(WaterLayerFailure, ReportsTheLayerMessages) {
    const LayerMessages& messages = GetParam();
    const std::pair<const char*, std::string> cases[] = {
        {"[[0,0,1]]", messages.row},
        {"[[0,0,1,0,0]]", messages.row},
        {"[5]", messages.row},
        {"[[0,3,4,0]]", messages.assignment},   // one field past the width
        {"[[0,0,0,0]]", messages.assignment},   // empty span
        {"[[4,0,1,0]]", messages.assignment},   // row past the map
        {"[[-1,0,1,0]]", messages.assignment},
        {"[[0,-1,1,0]]", messages.assignment},
        {"[[0,0,1,2]]", messages.assignment},   // owner equal to the file's country count
        {"[[0,0,1.5,0]]", messages.assignment},
        {"[[0,2,2,0],[0,3,1,0]]", messages.overlap},
        {"[[0,4,1,0],[0,0,1,0]]", messages.overlap},  // descending, though disjoint
    };
    for (const auto& [spans, message] : cases) {
        EXPECT_EQ(errorWith(spans), message) << messages.key << " " << spans;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layers, WaterLayerFailure,
    ::testing::Values(
        LayerMessages{"spans", "Ungueltige Gewaesser-Laenderzeile", "Ungueltige Gewaesser-Laenderzuordnung",
                      "Ueberlappende Gewaesser-Laenderzuordnung"},
        LayerMessages{"marine_spans", "Ungueltige marine Laenderzeile", "Ungueltige marine Laenderzuordnung",
                      "Ueberlappende marine Laenderzuordnung"},
        LayerMessages{"land_spans", "Ungueltige Land-Ergaenzungszeile",
                      "Ungueltige Land-Ergaenzungszuordnung", "Ueberlappende Land-Ergaenzungszuordnung"},
        LayerMessages{"interior_water_spans", "Ungueltige Binnenwasser-Ergaenzung",
                      "Ungueltige Binnenwasser-Zuordnung", "Ueberlappende Binnenwasser-Zuordnung"}),
    [](const auto& info) { return std::string(info.param.key); });

TEST_F(WaterTerritoriesTest, InteriorWaterMustBeUnmarineWaterOfItsCountry) {
    const std::string layers = R"("spans":[[0,0,3,1],[0,3,3,0]],"marine_spans":[[0,2,1,1]],)";
    EXPECT_EQ(load(layers + R"("interior_water_spans":[[0,0,2,1]])").isInteriorAtHex({1, 0}, 6, 4), true);
    const char* const conflicts[] = {
        R"([[1,0,1,1]])",  // unowned water
        R"([[0,3,1,1]])",  // water of another country
        R"([[0,1,2,1]])",  // reaches a marine field
    };
    for (const char* spans : conflicts) {
        EXPECT_EQ(errorOf([&] { load(layers + R"("interior_water_spans":)" + spans); }),
                  "Binnenwasser widerspricht der Laenderzuordnung")
            << spans;
    }
}

TEST_F(WaterTerritoriesTest, FileLevelMessages) {
    const std::pair<std::string, std::string> cases[] = {
        {R"("width":7,"height":4)", "Gewaesser-Laender passen nicht zur Karte"},
        {R"("width":6,"height":5)", "Gewaesser-Laender passen nicht zur Karte"},
        {R"("schema_version":2,"width":6,"height":4)", "Gewaesser-Laender passen nicht zur Karte"},
    };
    // The size is checked before any span is read, so an invalid span does not mask it.
    for (const auto& [size, message] : cases) {
        EXPECT_EQ(errorOf([&] { load(R"("spans":[[9,9,9,9]])", size); }), message) << size;
    }
    EXPECT_EQ(errorOf([&] {
                  WaterTerritories::load(map, countries,
                                         writeFile("water-unknown.json",
                                                   R"({"schema_version":1,"width":6,"height":4,
                                                       "countries":["AAA","XXX"],"spans":[]})"));
              }),
              "Unbekanntes Gewaesserland");
    const std::filesystem::path missing = testing::testPath("fehlt.json");
    EXPECT_EQ(errorOf([&] { WaterTerritories::load(map, countries, missing); }),
              "Gewaesser-Laenderdatei nicht lesbar: " + missing.string());
}

// The start-up reads the file while the countries load: they are asked for once, after the
// file is parsed, so a broken file fails with its own error and the spans name the same
// countries as with the list given directly.
TEST_F(WaterTerritoriesTest, CountriesAskedForAfterParsing) {
    int asked = 0;
    const auto later = [&]() -> const Countries& {
        ++asked;
        return countries;
    };
    const std::filesystem::path broken = writeFile("water-broken.json", R"({"schema_version":1,"width":6,)");
    EXPECT_NE(errorOf([&] { WaterTerritories::load(map, later, broken); }).find("parse error"), std::string::npos);
    EXPECT_EQ(asked, 0);
    const WaterTerritories water = WaterTerritories::load(
        map, later,
        writeFile("water-later.json", R"({"schema_version":1,"width":6,"height":4,"countries":["CCC","AAA"],)"
                                      R"("spans":[[1,2,3,0]]})"));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(water.atHex(map.hexAt(3, 1), 6, 4), std::optional<std::size_t>(2));
}

}  // namespace
}  // namespace zalvek
