/*
 * Checks that a document of river names is matched to the rivers of a map and that a bad document
 * is refused with its message. The map comes from riverMap and the text from names; the tests
 * write that text to a file and hand both to RiverNames::load. Refused contents run as rows of one
 * parameterised test, while a file that is missing and the JSON library's own errors are tested
 * apart.
 */
#include "GeoFixtures.hpp"
#include "MapFixtures.hpp"
#include "RiverNames.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zalvek {
namespace {

using testing::errorOf;
using testing::MessageCase;
using testing::writeFile;

// Rivers 0 between (0, 0) and (1, 0), 1 between (2, 1) and (2, 2).
Map riverMap() {
    return testing::mapFrom(testing::worldDocument(5, 3, R"(["p5","p5","p5"])",
                                                   R"(,"river_rows":["b1a4","a2c1a2","a5"])"));
}

// An edge lists two fields and an index into the three names, of which index 1 is deliberately
// empty. The default header fits the 5 by 3 fields of riverMap; a test passes another one to break
// that match.
std::string names(const std::string& edges, const std::string& header = R"("schema_version":1,"width":5,"height":3)") {
    return "{" + header + R"(,"names":["Donau","","Inn"],"edges":)" + edges + "}";
}

TEST(RiverNames, NamesRiversInEitherFieldOrder) {
    const Map map = riverMap();
    // The first edge gives river 0 from its other end. In the second, 2.7 is cut to 2, so it meets
    // river 1 and takes name 2, Inn. A version written as 1.0 counts as 1.
    const RiverNames table = RiverNames::load(
        map, writeFile("river-names.json",
                       names("[[1,0,0,0,0],[2.7,1,2,2,2]]", R"("schema_version":1.0,"width":5,"height":3)")));
    EXPECT_EQ(table.at(0), "Donau");
    EXPECT_EQ(table.at(1), "Inn");
    EXPECT_EQ(table.at(2), std::nullopt);

    // Rivers may stay unnamed: river 1 has no edge here and yields nullopt, as does a
    // default-built table.
    const RiverNames partial = RiverNames::load(map, writeFile("partial.json", names("[[0,0,1,0,2]]")));
    EXPECT_EQ(partial.at(0), "Inn");
    EXPECT_EQ(partial.at(1), std::nullopt);
    EXPECT_EQ(RiverNames().at(0), std::nullopt);
}

class RiverNamesFailure : public ::testing::TestWithParam<MessageCase> {};

TEST_P(RiverNamesFailure, ReportsItsMessage) {
    const Map map = riverMap();
    const auto path = writeFile("river-names.json", GetParam().document);
    EXPECT_EQ(errorOf([&] { RiverNames::load(map, path); }), GetParam().message);
}

const std::string mismatch = "Flussnamen passen nicht zur Weltkarte";
const std::string unassigned = "Ungueltige Flussnamenszuordnung";

// The last argument makes each row's name part of a test name, where GoogleTest allows no spaces.
// The row "twice" names river 0 once from each end, so a duplicate is found by river and not by
// field order.
INSTANTIATE_TEST_SUITE_P(Messages, RiverNamesFailure, ::testing::Values(
    MessageCase{"version", names("[]", R"("schema_version":2,"width":5,"height":3)"), mismatch},
    MessageCase{"height", names("[]", R"("schema_version":1,"width":5,"height":4)"), mismatch},
    MessageCase{"widthText", names("[]", R"("schema_version":1,"width":"5","height":3)"), mismatch},
    MessageCase{"fourNumbers", names("[[0,0,1,0]]"), "Ungueltige Flussnamenskante"},
    MessageCase{"object", names(R"([{"a":0,"b":0,"c":1,"d":0,"e":0}])"), "Ungueltige Flussnamenskante"},
    MessageCase{"noRiver", names("[[0,0,0,1,0]]"), unassigned},
    MessageCase{"hugeCoordinate", names("[[1e300,0,1,0,0]]"), unassigned},
    MessageCase{"indexPastNames", names("[[0,0,1,0,3]]"), unassigned},
    MessageCase{"negativeIndex", names("[[0,0,1,0,-1]]"), unassigned},
    MessageCase{"emptyName", names("[[0,0,1,0,1]]"), unassigned},
    MessageCase{"twice", names("[[0,0,1,0,0],[1,0,0,0,0]]"), "Doppelte Flussnamenszuordnung"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RiverNames, UnreadableFileAndLibraryErrors) {
    const Map map = riverMap();
    const auto missing = testing::testPath("fehlt.json");
    EXPECT_EQ(errorOf([&] { RiverNames::load(map, missing); }), "Flussnamen nicht lesbar: " + missing.string());
    // The JSON library's own errors pass unchanged.
    EXPECT_THROW(RiverNames::load(map, writeFile("a.json", R"({"schema_version":1,"width":5,"height":3})")),
                 nlohmann::json::out_of_range);
    EXPECT_THROW(RiverNames::load(map, writeFile("b.json", names(R"([["0",0,1,0,0]])"))),
                 nlohmann::json::type_error);
    EXPECT_THROW(RiverNames::load(map, writeFile("c.json", "{")), nlohmann::json::parse_error);
}

}  // namespace
}  // namespace zalvek
