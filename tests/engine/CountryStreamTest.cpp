/*
 * Holds the streaming reader to the result of Countries::read on the parsed document.
 * streamCountries returns an optional: a value must match the whole read in every compared field,
 * and an empty result leaves the document to that read. The tests cover small accepted documents,
 * shapes that must be declined, and the bundled countries file.
 */
#include "CountryStream.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zalvek {
namespace {

// Exact comparison is intended: both readers must turn the same digits into the same double, and a
// tolerance would hide a difference in number conversion.
bool same(Point a, Point b) { return a.x == b.x && a.y == b.y; }

bool sameRings(const std::vector<std::vector<Point>>& a, const std::vector<std::vector<Point>>& b) {
    // With both end iterators given, std::equal also compares lengths, so a dropped ring or an
    // extra closing point counts as a difference.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return std::equal(x.begin(), x.end(), y.begin(), y.end(), same);
    });
}

// Every field of every area, every point of every ring and the bounding boxes agree.
void expectSameAreas(const std::vector<Country>& a, const std::vector<Country>& b, const std::string& what) {
    // The size check protects the indexing below. A failed ASSERT leaves only this helper, so the
    // caller still goes on to compare the disputed areas.
    ASSERT_EQ(a.size(), b.size()) << what;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_TRUE(a[i].id == b[i].id && a[i].name == b[i].name && a[i].status == b[i].status &&
                    a[i].sovereignId == b[i].sovereignId && a[i].otherNames == b[i].otherNames)
            << what << ", area " << i;
        ASSERT_EQ(a[i].polygons.size(), b[i].polygons.size()) << what << ", area " << i;
        for (std::size_t p = 0; p < a[i].polygons.size(); ++p) {
            const CountryPolygon& x = a[i].polygons[p];
            const CountryPolygon& y = b[i].polygons[p];
            EXPECT_TRUE(same(x.minimum, y.minimum) && same(x.maximum, y.maximum) && sameRings(x.rings, y.rings))
                << what << ", area " << i << ", polygon " << p;
        }
    }
}

void expectStreamedAsRead(const std::string& text, const std::string& what) {
    const std::optional<Countries> streamed = streamCountries(text);
    // Must stop here on an empty result, because the comparison below dereferences it.
    ASSERT_TRUE(streamed.has_value()) << what;
    const Countries read = Countries::read(nlohmann::json::parse(text));
    expectSameAreas(streamed->entries, read.entries, what);
    expectSameAreas(streamed->disputedAreas, read.disputedAreas, what);
}

TEST(CountryStream, ReadsWhatTheWholeDocumentGives) {
    // The point [1,0.5,9] must lose its third number, 1e1 and -2.5E0 must read as 10 and -2.5, and
    // version 1.0 counts as 1 here. One ring repeats its first point and must keep all five.
    const char* const documents[] = {
        // Defaults for status and sovereign, integers, extra coordinates, keys in any order.
        R"({"schema_version":1,"countries":[{"polygons":[[[[0,0],[1,0.5,9],[1,1],[0,1]]]],"name":"A","id":"A"},
            {"id":"B","name":"Be","status":"dependent","sovereign_id":"A","other_names":["Bee","B land"],
             "polygons":[[[[-180,-90],[180,-90],[180,90],[-180,90]],[[1,1],[2,1],[2,2],[1,2]]],[[[5,5],[6,5],[6,6],[5,6],[5,5]]]]},
            {"id":"C","name":"C","other_names":[],"polygons":[]}]})",
        R"({"countries":[],"disputed_areas":[{"id":"X","name":"X","polygons":[[[[1e1,-2.5E0],[3,4],[5,6],[7,8]]]]}],"schema_version":1.0})",
        R"({"schema_version":1,"countries":[],"disputed_areas":[]})",
    };
    for (const char* text : documents) {
        expectStreamedAsRead(text, text);
    }
}

// A document the stream does not take is left to the whole read: another key, a key twice, a
// value of another type, an invalid value or a missing key.
TEST(CountryStream, LeavesOtherShapesToTheWholeRead) {
    // Declining is not a verdict on the document. A ring of three points is invalid for the whole
    // read as well, while an added note key is merely a shape the stream does not handle. A
    // repeated key must be declined because nlohmann::json keeps just one of the values, and the
    // stream must not pick another.
    const char* const documents[] = {
        R"({"schema_version":1,"countries":[],"note":"x"})",
        R"({"schema_version":1,"countries":[{"id":"A","name":"A","iso":"A","polygons":[]}]})",
        R"({"schema_version":1,"countries":[],"countries":[]})",
        R"({"schema_version":1,"countries":[{"id":"A","id":"B","name":"A","polygons":[]}]})",
        R"({"schema_version":1,"countries":{}})",
        R"({"schema_version":"1","countries":[]})",
        R"({"schema_version":2,"countries":[]})",
        R"({"schema_version":1,"countries":[{"id":"A","name":"A","status":null,"polygons":[]}]})",
        R"({"schema_version":1,"countries":[{"id":"A","name":"A","other_names":"Ah","polygons":[]}]})",
        R"({"schema_version":1,"countries":[{"id":"A","name":"A","other_names":[["Ah"]],"polygons":[]}]})",
        R"({"schema_version":1,"countries":[{"id":"A","name":"A","other_names":[1],"polygons":[]}]})",
        R"({"schema_version":1,"countries":[{"id":"A","name":"A","polygons":[[[[0,0],[1,0],[1,1]]]]}]})",
        R"({"schema_version":1,"countries":[{"id":"A","name":"A","polygons":[[[[0,95],[1,0],[1,1],[0,1]]]]}]})",
        R"({"schema_version":1,"countries":[{"id":"A","name":"A","polygons":[[[[0],[1,0],[1,1],[0,1]]]]}]})",
        R"({"schema_version":1,"countries":[{"id":"A","name":"A","polygons":[[]]}]})",
        R"({"schema_version":1,"countries":[{"name":"A","polygons":[]}]})",
        R"({"countries":[]})",
        R"({"schema_version":1,"countries":[)",
        R"([])",
    };
    for (const char* text : documents) {
        EXPECT_FALSE(streamCountries(text).has_value()) << text;
    }
}

TEST(CountryStream, BundledCountriesAsTheWholeRead) {
    std::ifstream input(std::filesystem::path(ZALVEK_DATA_DIR) / "countries.json", std::ios::binary);
    // Without this stop a missing file would give an empty text, and the failure would look like a
    // document the stream declined.
    ASSERT_TRUE(input.is_open());
    expectStreamedAsRead({std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()}, "countries.json");
}

}  // namespace
}  // namespace zalvek
