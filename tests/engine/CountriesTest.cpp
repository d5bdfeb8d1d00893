/*
 * Checks which country a point belongs to, how disputed areas are looked up beside the countries,
 * and which messages broken files give. The documents are nested text: square makes a ring,
 * brackets around rings make a polygon, brackets around polygons make the value that area expects,
 * and document wraps the areas. They reach Countries::load through a written file, and lookups
 * answer with a position in file order or nothing.
 */
#include "Countries.hpp"
#include "GeoFixtures.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zalvek {
namespace {

using testing::errorOf;
using testing::MessageCase;
using testing::writeFile;

Countries countriesFrom(const std::string& document) {
    return Countries::load(writeFile("countries.json", document));
}

// The id also serves as the name. Extra text follows the polygons and needs its own leading comma.
std::string area(const std::string& id, const std::string& polygons, const std::string& extra = "") {
    return R"({"id":")" + id + R"(","name":")" + id + R"(","polygons":)" + polygons + extra + "}";
}

// Extra text goes behind the countries array, at the top level, which is where disputed_areas
// belongs.
std::string document(const std::string& countries, const std::string& extra = "") {
    return R"({"schema_version":1,"countries":[)" + countries + "]" + extra + "}";
}

// Squares as rings of four points (closed implicitly).
std::string square(double x0, double y0, double x1, double y1) {
    // The braces become an array of four number pairs; nlohmann::json would build an object only
    // if every pair began with a string.
    return nlohmann::json{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}.dump();
}

TEST(Countries, HolesSecondPolygonsAndFileOrderDecide) {
    // A: a frame around a hole plus a second island; B overlaps A's frame and fills the hole.
    const Countries countries = countriesFrom(document(
        area("A", "[[" + square(0, 0, 10, 10) + "," + square(4, 4, 6, 6) + "],[" + square(20, 0, 22, 2) + "]]") +
        "," + area("B", "[[" + square(3, 3, 12, 7) + "]]", R"(,"status":"dependent","sovereign_id":"A")") + "," +
        area("C", "[]")));
    // The expected numbers are positions in the file: 0 is A and 1 is B. C has no polygons, so it
    // is never an answer.
    const struct {
        Point p;
        std::optional<std::size_t> country;
    } cases[] = {
        {{1, 1}, 0},                // inside A's outer ring
        {{5, 5}, 1},                // inside A's hole, covered by B
        {{5, 9}, 0},                // A and B overlap outside B: A only
        {{3.5, 5}, 0},              // A and B both contain it: A is listed first
        {{11, 5}, 1},               // B only
        {{21, 1}, 0},               // A's second polygon
        {{15, 5}, std::nullopt},    // between the polygons
        {{-0.001, 5}, std::nullopt},  // just outside the bounding box
    };
    for (const auto& c : cases) {
        EXPECT_EQ(countries.at(c.p), c.country) << c.p.x << "," << c.p.y;
    }
    // A gives neither status nor sovereign, so it becomes a "country" that is its own sovereign.
    EXPECT_EQ(countries.entries[0].status, "country");
    EXPECT_EQ(countries.entries[0].sovereignId, "A");
    EXPECT_EQ(countries.entries[1].status, "dependent");
    EXPECT_EQ(countries.entries[1].sovereignId, "A");
    EXPECT_TRUE(countries.entries[2].polygons.empty());
    EXPECT_TRUE(countries.disputedAreas.empty());
    // Bounding boxes are kept per polygon: the island spans 20 to 22 by 0 to 2, apart from the
    // frame.
    EXPECT_EQ(countries.entries[0].polygons[1].minimum.x, 20);
    EXPECT_EQ(countries.entries[0].polygons[1].maximum.y, 2);
}

TEST(Countries, DisputedAreasAreAskedSeparately) {
    const Countries countries = countriesFrom(document(
        area("A", "[[" + square(0, 0, 10, 10) + "]]"),
        R"(,"disputed_areas":[)" + area("X", "[[" + square(8, 8, 12, 12) + "]]") + "," +
            area("Y", "[[" + square(9, 9, 13, 13) + "]]") + "]"));
    // The point lies in A, X and Y. The country lookup ignores the disputed areas, and the
    // disputed lookup counts in its own list, where X comes first.
    EXPECT_EQ(countries.at({9.5, 9.5}), 0u);
    EXPECT_EQ(countries.disputedAt({9.5, 9.5}), 0u);
    EXPECT_EQ(countries.disputedAt({12.5, 12.5}), 1u);
    EXPECT_EQ(countries.disputedAt({1, 1}), std::nullopt);
}

TEST(CountryPolygon, LimitsAndTriangleRings) {
    // A triangle given with its first point repeated, touching the corner of the world.
    const Countries countries = countriesFrom(
        document(area("T", "[[[[180,-90],[170,-90],[180,-80],[180,-90]]]]")));
    // The slanted side follows y = x - 260. At x = 179 it is at -81, so -89 lies inside; at x =
    // 171 it is at -89, so -81 lies outside although the bounding box contains it. The checks ask
    // only whether the optional holds a value, so position 0 counts as true.
    EXPECT_TRUE(countries.at({179, -89}));
    EXPECT_FALSE(countries.at({171, -81}));
}

class CountriesFailure : public ::testing::TestWithParam<MessageCase> {};

TEST_P(CountriesFailure, ReportsItsMessage) {
    EXPECT_EQ(errorOf([] { countriesFrom(GetParam().document); }), GetParam().message);
}

// shortHole has a valid outer ring, so holes are held to the four-point minimum too. Ids must be
// unique across countries and disputed areas together. The note key in the last row is a shape
// streamCountries declines, so the repeated id is also refused in a document read whole.
INSTANTIATE_TEST_SUITE_P(
    Messages, CountriesFailure,
    ::testing::Values(
        MessageCase{"schema2", R"({"schema_version":2,"countries":[]})", "Unbekanntes Laenderschema"},
        MessageCase{"longitude180.5", document(area("A", "[[[[180.5,0],[1,0],[1,1],[0,1]]]]")),
                    "Ungueltige Laenderkoordinate"},
        MessageCase{"latitudeBelow90", document(area("A", "[[[[0,-90.5],[1,0],[1,1],[0,1]]]]")),
                    "Ungueltige Laenderkoordinate"},
        MessageCase{"coordinateString", document(area("A", R"([[[["0",0],[1,0],[1,1],[0,1]]]])")),
                    "Ungueltige Laenderkoordinate"},
        MessageCase{"threePoints", document(area("A", "[[[[0,0],[1,0],[1,1]]]]")),
                    "Ungueltiger Laenderring"},
        MessageCase{"shortHole", document(area("A", "[[" + square(0, 0, 9, 9) + ",[[1,1],[2,1],[2,2]]]]")),
                    "Ungueltiger Laenderring"},
        MessageCase{"polygonWithoutRings", document(area("A", "[[]]")), "Leeres Laenderpolygon"},
        MessageCase{"disputedChecked", document("", R"(,"disputed_areas":[)" + area("X", "[[]]") + "]"),
                    "Leeres Laenderpolygon"},
        MessageCase{"idOfCountryAndDisputedArea",
                    document(area("CRI", "[]") + "," + area("AUT", "[]"),
                             R"(,"disputed_areas":[)" + area("CRI", "[]") + "]"),
                    "Doppelte Gebietskennung in Laendern und Streitgebieten: CRI"},
        MessageCase{"idOfTwoCountriesInADocumentReadWhole",
                    document(area("A", "[]") + "," + area("A", "[]"), R"(,"note":1)"),
                    "Doppelte Gebietskennung in Laendern und Streitgebieten: A"}));

TEST(Countries, UnreadableFileIsNamed) {
    const std::filesystem::path missing = testing::testPath("fehlt.json");
    EXPECT_EQ(errorOf([&] { Countries::load(missing); }), "Laenderdatei nicht lesbar: " + missing.string());
    const std::string directory = ::testing::TempDir();
    // On Linux a directory can be opened as a file stream although reading from it fails, so
    // checking only that the file opened would not be enough for this message.
    EXPECT_EQ(errorOf([&] { Countries::load(directory); }), "Laenderdatei nicht lesbar: " + directory);
}

}  // namespace
}  // namespace zalvek
