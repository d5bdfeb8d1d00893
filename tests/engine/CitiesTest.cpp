/*
 * Checks how city lists, parameter overlays and urban area files become values, and which message
 * a broken document causes. The documents are JSON text put together by small string builders, so
 * a case can vary one piece and keep the rest valid. City documents mostly go through a string
 * stream, while the overloads taking a path read files made by writeFile. The failure tables feed
 * parameterised tests that compare the whole text returned by errorOf, so a changed word in a
 * loader message breaks them.
 */
#include "Cities.hpp"
#include "GeoFixtures.hpp"
#include "UrbanAreas.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace zalvek {
namespace {

using testing::errorOf;
using testing::MessageCase;
using testing::writeFile;

// The stream overload has no path to name, so its errors begin with "Ungueltige Staedtedaten: ";
// the path overload puts the file name in front of that.
std::vector<City> citiesFrom(const std::string& document) {
    std::istringstream input(document);
    return loadCities(input);
}

// One city document with the given entry text.
std::string withCity(const std::string& city) {
    // The text is pasted between the array brackets unchanged, so several entries can be passed if
    // the caller joins them with commas.
    return R"({"schema_version":1,"cities":[)" + city + "]}";
}

// The extra text lands directly after the tier value and must therefore bring its own leading
// comma; the empty default leaves a valid object. A test that only needs another id has to pass ""
// first.
std::string city(const std::string& extra = "", const std::string& id = "wien") {
    return R"({"id":")" + id +
           R"(","name":"Wien","longitude":16.37,"latitude":48.21,"capital":true,"tier":0)" + extra +
           "}";
}

TEST(Cities, LoadsFieldsAndKeepsDefaultsForMissingParameters) {
    // The second entry sits on accepted limits: longitude 180 and latitude -90 are still valid,
    // and so is a population of 10000000000, one less than the value refused in the table below.
    // That number does not fit in 32 bits, so the field must be wider.
    const std::vector<City> cities = citiesFrom(withCity(
        city() + "," +
        R"({"id":"graz","name":"Graz","longitude":180,"latitude":-90,"capital":false,"tier":2,
            "population":10000000000,"size_class":4,"industry":0,"infrastructure":5,"fortification":3})"));
    ASSERT_EQ(cities.size(), 2u);
    EXPECT_EQ(cities[0].id, "wien");
    EXPECT_EQ(cities[0].name, "Wien");
    EXPECT_DOUBLE_EQ(cities[0].geography.x, 16.37);
    EXPECT_DOUBLE_EQ(cities[0].geography.y, 48.21);
    EXPECT_TRUE(cities[0].capital);
    // Wien names none of the five optional parameters: population and fortification fall back to
    // 0, the other three to 1.
    EXPECT_EQ(cities[0].population, 0);
    EXPECT_EQ(cities[0].sizeClass, 1);
    EXPECT_EQ(cities[0].industry, 1);
    EXPECT_EQ(cities[0].infrastructure, 1);
    EXPECT_EQ(cities[0].fortification, 0);
    EXPECT_EQ(cities[1].tier, 2);
    EXPECT_EQ(cities[1].population, 10000000000);
    EXPECT_EQ(cities[1].sizeClass, 4);
    EXPECT_EQ(cities[1].industry, 0);
    EXPECT_EQ(cities[1].infrastructure, 5);
    EXPECT_EQ(cities[1].fortification, 3);
    // 64 characters is the longest accepted id; the table below refuses 65.
    EXPECT_EQ(citiesFrom(withCity(city("", std::string(64, 'a'))))[0].id.size(), 64u);
    EXPECT_TRUE(cities[0].otherNames.empty());
    EXPECT_EQ(citiesFrom(withCity(city(R"(,"other_names":["Vienna","Bec"])")))[0].otherNames,
              (std::vector<std::string>{"Vienna", "Bec"}));
}

class CityFailure : public ::testing::TestWithParam<MessageCase> {};

TEST_P(CityFailure, ReportsItsMessage) {
    // The common prefix is added here, so the table rows hold only the part that differs.
    EXPECT_EQ(errorOf([] { citiesFrom(GetParam().document); }),
              "Ungueltige Staedtedaten: " + GetParam().message);
}

// Ends right after the colon of the name key, so each user must append the quoted name and the
// closing brace.
const std::string nameCity = R"({"id":"x","longitude":1,"latitude":1,"capital":true,"tier":0,"name":)";

// Most rows break one rule of a valid entry. Version 1.0 is refused although it equals 1, so the
// number must be written as an integer. nameUmlaut carries the two UTF-8 bytes of the letter
// directly, while otherNameUmlaut uses a JSON escape that only becomes the letter in parsing; both
// end in the same message. nameComma shows that being printable ASCII is not enough for a name.
INSTANTIATE_TEST_SUITE_P(
    Messages, CityFailure,
    ::testing::Values(
        MessageCase{"schema2", R"({"schema_version":2,"cities":[]})", "Unbekanntes Staedteschema"},
        MessageCase{"schemaFraction", R"({"schema_version":1.0,"cities":[]})",
                    "Unbekanntes Staedteschema"},
        MessageCase{"listNotArray", R"({"schema_version":1,"cities":{}})", "Ungueltige Staedteliste"},
        MessageCase{"idTooLong", withCity(city("", std::string(65, 'a'))),
                    "Leere, zu lange oder doppelte Stadt-ID"},
        MessageCase{"idEmpty", withCity(city("", "")), "Leere, zu lange oder doppelte Stadt-ID"},
        MessageCase{"idTwice", withCity(city() + "," + city()),
                    "Leere, zu lange oder doppelte Stadt-ID"},
        MessageCase{"nameUmlaut", withCity(nameCity + "\"K\xc3\xb6ln\"}"),
                    "Stadtname muss darstellbaren ASCII-Text enthalten"},
        MessageCase{"nameComma", withCity(nameCity + "\"A,B\"}"),
                    "Stadtname muss darstellbaren ASCII-Text enthalten"},
        MessageCase{"nameTooLong", withCity(nameCity + "\"" + std::string(81, 'a') + "\"}"),
                    "Stadtname muss darstellbaren ASCII-Text enthalten"},
        MessageCase{"otherNameUmlaut", withCity(city(R"(,"other_names":["K\u00f6ln"])")),
                    "Stadtname muss darstellbaren ASCII-Text enthalten"},
        MessageCase{"latitudeString",
                    withCity(R"({"id":"x","name":"X","longitude":1,"latitude":"1","capital":true,"tier":0})"),
                    "Stadtkoordinaten muessen Zahlen sein"},
        MessageCase{"longitudeBeyond",
                    withCity(R"({"id":"x","name":"X","longitude":180.0001,"latitude":1,"capital":true,"tier":0})"),
                    "Ungueltige Stadtkoordinaten"},
        MessageCase{"latitudeBeyond",
                    withCity(R"({"id":"x","name":"X","longitude":1,"latitude":-90.5,"capital":true,"tier":0})"),
                    "Ungueltige Stadtkoordinaten"},
        MessageCase{"tier3",
                    withCity(R"({"id":"x","name":"X","longitude":1,"latitude":1,"capital":true,"tier":3})"),
                    "Ungueltige Stadt-Prioritaet"},
        MessageCase{"tierFraction",
                    withCity(R"({"id":"x","name":"X","longitude":1,"latitude":1,"capital":true,"tier":1.5})"),
                    "Ungueltige Stadt-Prioritaet"},
        MessageCase{"sizeClass0", withCity(city(R"(,"size_class":0)")),
                    "Ungueltiger Stadtparameter: size_class"},
        MessageCase{"populationBeyond", withCity(city(R"(,"population":10000000001)")),
                    "Ungueltiger Stadtparameter: population"},
        MessageCase{"fortificationString", withCity(city(R"(,"fortification":"1")")),
                    "Ungueltiger Stadtparameter: fortification"}));

// The loop runs from 0 to 100000 inclusive and so makes 100001 entries. They are empty objects
// without an id, and the expected message is about the list, so the count has to be checked before
// the entries are read.
TEST(Cities, TooManyCitiesAreRefused) {
    std::string entries;
    for (int i = 0; i <= 100000; ++i) {
        entries += i ? ",{}" : "{}";
    }
    EXPECT_EQ(errorOf([&] { citiesFrom(withCity(entries)); }),
              "Ungueltige Staedtedaten: Ungueltige Staedteliste");
}

TEST(Cities, PathLoaderNamesTheFile) {
    const std::filesystem::path missing = testing::testPath("fehlt.json");
    EXPECT_EQ(errorOf([&] { loadCities(missing); }), "Staedtedaten nicht gefunden: " + missing.string());
    // The document has no cities key either, yet the schema message is expected: the version is
    // checked before the list.
    const std::filesystem::path bad = writeFile("cities-bad.json", R"({"schema_version":2})");
    EXPECT_EQ(errorOf([&] { loadCities(bad); }),
              bad.string() + ": Ungueltige Staedtedaten: Unbekanntes Staedteschema");
    EXPECT_EQ(loadCities(writeFile("cities.json", withCity(city()))).size(), 1u);
}

TEST(CityParameters, ApplyAllEntriesOrNone) {
    std::vector<City> cities = citiesFrom(withCity(city() + "," + city("", "graz")));
    // The file lists graz before wien, the reverse of the city order, so entries must be matched
    // by id and not by position. Parameters an entry leaves out keep their value, such as wien's
    // industry of 1.
    applyCityParameters(cities, writeFile("parameters.json", R"({"schema_version":1,"cities":[
        {"id":"graz","industry":4},{"id":"wien","fortification":5,"population":7}]})"));
    EXPECT_EQ(cities[1].industry, 4);
    EXPECT_EQ(cities[1].fortification, 0);
    EXPECT_EQ(cities[0].fortification, 5);
    EXPECT_EQ(cities[0].population, 7);
    EXPECT_EQ(cities[0].industry, 1);

    // Taken after the successful call, so the state to preserve is industry 1 for wien and 4 for
    // graz.
    const std::vector<City> before = cities;
    const auto unchanged = [&] {
        for (std::size_t i = 0; i < cities.size(); ++i) {
            EXPECT_EQ(cities[i].industry, before[i].industry);
            EXPECT_EQ(cities[i].population, before[i].population);
        }
    };
    // The first three documents start with a valid entry that would raise wien's industry from 1
    // to 2, and fail on the second one. A loader that applied entries while reading them would
    // leave that 2 behind.
    const std::pair<const char*, const char*> failures[] = {
        {R"({"schema_version":1,"cities":[{"id":"wien","industry":2},{"id":"linz"}]})",
         "Unbekannte oder doppelte Stadtparameter-ID: linz"},
        {R"({"schema_version":1,"cities":[{"id":"wien","industry":2},{"id":"wien"}]})",
         "Unbekannte oder doppelte Stadtparameter-ID: wien"},
        {R"({"schema_version":1,"cities":[{"id":"wien","industry":2},{"id":"graz","industry":6}]})",
         "Ungueltiger Stadtparameter: industry"},
        {R"({"schema_version":2,"cities":[]})", "Ungueltiges Stadtparameterschema"},
        {R"({"schema_version":1,"cities":{}})", "Ungueltiges Stadtparameterschema"},
    };
    for (const auto& [document, message] : failures) {
        const std::filesystem::path path = writeFile("parameters-bad.json", document);
        EXPECT_EQ(errorOf([&] { applyCityParameters(cities, path); }), message) << document;
        // Runs after every refused document, so a partial change is reported for the document that
        // caused it.
        unchanged();
    }
    const std::filesystem::path missing = testing::testPath("fehlt.json");
    EXPECT_EQ(errorOf([&] { applyCityParameters(cities, missing); }),
              "Stadtparameter fehlen: " + missing.string());
}

// The size text comes without a trailing comma because one is added here. Centres and fields are
// comma-separated array elements, and an empty string gives an empty array.
std::string urban(const std::string& size, const std::string& centers, const std::string& fields) {
    return R"({"schema_version":1,)" + size + R"(,"cities":[)" + centers + R"(],"fields":[)" + fields +
           "]}";
}

// Tier 9 is outside what the city loader accepts; the urban loader has to replace it, not refuse
// it.
const std::string center =
    R"({"id":"wien","name":"Wien","longitude":16.37,"latitude":48.21,"capital":true,"tier":9})";

TEST(UrbanAreas, CentresFollowTheCityRulesAndBecomeTierThree) {
    const std::string untiered =
        R"({"id":"graz","name":"Graz","longitude":15.4,"latitude":47.1,"capital":false,"industry":3})";
    // Each field is a row, a column and an owner, where the owner is an index into the centres or
    // -1.
    const UrbanAreas areas = UrbanAreas::load(writeFile(
        "urban.json", urban(R"("width":4,"height":3)", center + "," + untiered, "[0,3,0],[2,1,-1],[1,0,1]")));
    EXPECT_EQ(areas.gridWidth(), 4);
    EXPECT_EQ(areas.gridHeight(), 3);
    ASSERT_EQ(areas.cities().size(), 2u);
    EXPECT_EQ(areas.cities()[0].tier, 3);
    EXPECT_EQ(areas.cities()[1].tier, 3);
    EXPECT_EQ(areas.cities()[1].industry, 3);
    // The key is row * width + column: with width 4, [0,3,0] becomes 3, [2,1,-1] becomes 2 * 4 + 1
    // = 9 and [1,0,1] becomes 4.
    const std::unordered_map<unsigned, int> expected{{3u, 0}, {9u, -1}, {4u, 1}};
    EXPECT_EQ(areas.cells(), expected);
}

class UrbanFailure : public ::testing::TestWithParam<MessageCase> {};

TEST_P(UrbanFailure, ReportsItsMessage) {
    const std::filesystem::path path = writeFile("urban-bad.json", GetParam().document);
    EXPECT_EQ(errorOf([&] { UrbanAreas::load(path); }), GetParam().message);
}

const std::string size = R"("width":4,"height":3)";

// With height 3 and width 4, valid rows are 0 to 2 and valid columns 0 to 3, so row 3 and column 4
// are the first ones outside. One centre leaves 0 as the highest owner index. A repeated field is
// refused even when its owners differ, here 0 and -1. Only centreName carries the city prefix,
// since centres follow the city rules.
INSTANTIATE_TEST_SUITE_P(
    Messages, UrbanFailure,
    ::testing::Values(
        MessageCase{"schema", R"({"schema_version":2})", "Unbekanntes Stadtgebietsschema"},
        MessageCase{"width8193", urban(R"("width":8193,"height":1)", "", ""), "Ungueltiges Stadtraster"},
        MessageCase{"widthZero", urban(R"("width":0,"height":1)", "", ""), "Ungueltiges Stadtraster"},
        MessageCase{"tooManyFields", urban(R"("width":8192,"height":3907)", "", ""),
                    "Ungueltiges Stadtraster"},
        MessageCase{"centreName",
                    urban(size, R"({"id":"x","name":"X!","longitude":1,"latitude":1,"capital":true})", ""),
                    "Ungueltige Staedtedaten: Stadtname muss darstellbaren ASCII-Text enthalten"},
        MessageCase{"ownerPastCentres", urban(size, center, "[0,0,1]"), "Ungueltiges Stadtfeld"},
        MessageCase{"ownerBelowMinusOne", urban(size, center, "[0,0,-2]"), "Ungueltiges Stadtfeld"},
        MessageCase{"rowOutside", urban(size, center, "[3,0,0]"), "Ungueltiges Stadtfeld"},
        MessageCase{"columnOutside", urban(size, center, "[0,4,0]"), "Ungueltiges Stadtfeld"},
        MessageCase{"sameFieldTwice", urban(size, center, "[1,2,0],[1,2,-1]"), "Doppeltes Stadtfeld"}));

TEST(UrbanAreas, MissingFileIsNamed) {
    const std::filesystem::path missing = testing::testPath("fehlt.json");
    EXPECT_EQ(errorOf([&] { UrbanAreas::load(missing); }), "Stadtgebiete fehlen: " + missing.string());
}

}  // namespace
}  // namespace zalvek
