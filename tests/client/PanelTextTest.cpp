#include "panel/PanelText.hpp"

#include <gtest/gtest.h>

namespace zalvek {
namespace {

TEST(PanelText, WrapWordsAtTheLastBlankThatFits) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"Dreissig Zeichen sind zu viel", {"Dreissig Zeichen sind zu viel"}},  // 29 fit
        {"Bundesrepublik Deutschland und Oesterreich", {"Bundesrepublik Deutschland", "und Oesterreich"}},
        {"Donaudampfschifffahrtsgesellschaftskapitaen", {"Donaudampfschifffahrtsgesells", "chaftskapitaen"}},
        {" Donaudampfschifffahrtsgesellschaftskapitaen", {" Donaudampfschifffahrtsgesell", "schaftskapitaen"}},
        {"Dreissig Zeichen sind zu viel Rest", {"Dreissig Zeichen sind zu viel", "Rest"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wrapWords(c.name, 29), c.lines) << c.name;
    }
}

// Unit names are at most 48 characters long; a row line holds 35.
TEST(PanelText, UnitRowNamesTakeAtMostTwoLines) {
    const std::string letters48 = "Panzergrenadierbataillonskommandostabskompanie12";
    struct Case {
        std::string name;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"Jaeger", {"Jaeger"}},
        {std::string(35, 'x'), {std::string(35, 'x')}},
        {"Panzerbataillon 33 Hollabrunn Nord Sued", {"Panzerbataillon 33 Hollabrunn Nord", "Sued"}},
        {letters48, {letters48.substr(0, 35), letters48.substr(35)}},
        // Breaking at the only blank would need a third line.
        {"Pz " + letters48.substr(0, 45), {("Pz " + letters48).substr(0, 35), ("Pz " + letters48).substr(35, 13)}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unitRowName(c.name, 35), c.lines) << c.name;
    }
}

TEST(PanelText, BattleLogShowsTheLastSevenEntriesInPiecesOf36) {
    std::vector<std::string> entries;
    for (int i = 1; i <= 9; ++i) {
        entries.push_back("Eintrag " + std::to_string(i));
    }
    entries.back() = std::string(36, 'a') + std::string(36, 'b') + std::string(8, 'c');
    const std::vector<LogLine> lines = battleLogLines(entries, 313);
    ASSERT_EQ(lines.size(), 6u + 3u);
    EXPECT_EQ(lines.front().text, "Eintrag 3");
    EXPECT_EQ(lines.front().y, 313);
    EXPECT_EQ(lines[1].y, 313 + 17);
    EXPECT_EQ(lines[6].text, std::string(36, 'a'));
    EXPECT_EQ(lines[7].text, std::string(36, 'b'));
    EXPECT_EQ(lines[8].text, std::string(8, 'c'));
    EXPECT_EQ(lines[8].y, 313 + 6 * 17 + 2 * 11);
    EXPECT_TRUE(battleLogLines({}, 313).empty());
}

}  // namespace
}  // namespace zalvek
