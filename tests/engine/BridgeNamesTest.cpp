/*
 * Checks how names of bridges are read from a world document and attached to the rivers of a map.
 * An entry holds the two fields of a river edge and a list of names, and a name can then be looked
 * up by river index. Faulty entries are compared by their message.
 */
#include "BridgeNames.hpp"
#include "GeoFixtures.hpp"
#include "MapFixtures.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zalvek {
namespace {

using testing::errorOf;
using testing::MessageCase;
using testing::writeFile;

// Rivers 0 between (0, 0) and (1, 0) with a bridge, 1 between (2, 1) and (2, 2) without.
Map bridgeMap() {
    return testing::mapFrom(testing::worldDocument(
        5, 3, R"(["p5","p5","p5"])",
        R"(,"river_rows":["b1a4","a2c1a2","a5"],"bridge_rows":["b1a4","a5","a5"])"));
}

// The width of 5 matches bridgeMap(); another value gives a document made for a different map.
std::string bridges(const std::string& entries, int width = 5) {
    return R"({"width":)" + std::to_string(width) + R"(,"height":3,"bridge_names":)" + entries + "}";
}

TEST(BridgeNames, NamesInDocumentOrder) {
    const Map map = bridgeMap();
    // The entry names the edge as (1, 0) to (0, 0), the reverse of the river, so the direction
    // must not matter.
    const BridgeNames table = BridgeNames::load(
        map, writeFile("world.json", bridges(R"([[1,0,0,0,["Steinerne Bruecke","Alte Bruecke"]]])")));
    EXPECT_EQ(table.at(0), (std::vector<std::string>{"Steinerne Bruecke", "Alte Bruecke"}));
    // An index without names gives an empty list instead of an error, also in a table that was
    // never loaded.
    EXPECT_TRUE(table.at(1).empty());
    EXPECT_TRUE(BridgeNames().at(0).empty());
    // Without bridge names the size of the document is not even looked at.
    EXPECT_TRUE(BridgeNames::load(map, writeFile("plain.json", R"({"width":7})")).at(0).empty());
}

class BridgeNamesFailure : public ::testing::TestWithParam<MessageCase> {};

TEST_P(BridgeNamesFailure, ReportsItsMessage) {
    const Map map = bridgeMap();
    const auto path = writeFile("world.json", GetParam().document);
    EXPECT_EQ(errorOf([&] { BridgeNames::load(map, path); }), GetParam().message);
}

const std::string noBridge = "Brueckenname ohne Bruecke";
const std::string emptyName = "Leerer Brueckenname";

// The width case has an empty list and still fails, so the size counts as soon as the key is
// there. The case called twice gives the same edge in both directions, which has to be noticed as
// a duplicate.
INSTANTIATE_TEST_SUITE_P(Messages, BridgeNamesFailure, ::testing::Values(
    MessageCase{"width", bridges("[]", 6), "Brueckennamen passen nicht zur Karte"},
    MessageCase{"fourElements", bridges(R"([[1,0,0,0]])"), "Ungueltiger Brueckenname"},
    MessageCase{"notArray", bridges(R"(["Bruecke"])"), "Ungueltiger Brueckenname"},
    MessageCase{"riverWithoutBridge", bridges(R"([[2,1,2,2,["Innsteg"]]])"), noBridge},
    MessageCase{"noRiver", bridges(R"([[0,0,0,1,["Steg"]]])"), noBridge},
    MessageCase{"noNames", bridges(R"([[0,0,1,0,[]]])"), emptyName},
    MessageCase{"emptyName", bridges(R"([[0,0,1,0,["Steg",""]]])"), emptyName},
    MessageCase{"twice", bridges(R"([[0,0,1,0,["Steg"]],[1,0,0,0,["Steg"]]])"), "Doppelte Brueckennamenskante"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BridgeNames, UnreadableFile) {
    const Map map = bridgeMap();
    const auto missing = testing::testPath("fehlt.json");
    EXPECT_EQ(errorOf([&] { BridgeNames::load(map, missing); }), "Brueckennamen nicht lesbar: " + missing.string());
    // Names given as a plain string instead of a list end in the JSON library's own type error,
    // without a message from the loader.
    EXPECT_THROW(BridgeNames::load(map, writeFile("a.json", bridges(R"([[0,0,1,0,"Steg"]])"))),
                 nlohmann::json::type_error);
}

}  // namespace
}  // namespace zalvek
