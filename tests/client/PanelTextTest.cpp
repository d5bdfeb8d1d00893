#include "panel/BattleLogView.hpp"
#include "panel/PanelText.hpp"
#include "panel/TerrainEffects.hpp"

#include <gtest/gtest.h>

namespace zalvek {
namespace {

TEST(PanelText, WrapWordsAtTheLastBlankThatFits) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
    };
    // "Bundesrepublik Deutschland" has 26 characters and " und" would make 30, so the break falls
    // before "und" and its blank is dropped. A word without a blank is cut hard at 29. A leading
    // blank is no place to break, as that would leave an empty first line.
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
    // The 39 characters of the Panzerbataillon name break at the blank after 34; names without a
    // usable blank are cut at 35, leaving at most 48 - 35 = 13 for the second line.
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

// A card's name stays whole while it fits and otherwise ends in "..." within the columns; a
// cut that would lose the unit's number abbreviates the words before it instead.
TEST(PanelText, CardNamesAreShortenedWithAnEllipsisKeepingTheNumber) {
    struct Case {
        const char* name;
        std::size_t columns;
        const char* shown;
    };
    const Case cases[] = {
        {"Wien", 19, "Wien"},
        {"xxxxxxxxxxxxxxxxxxx", 19, "xxxxxxxxxxxxxxxxxxx"},
        {"Jaegerregiment Wien", 19, "Jaegerregiment Wien"},
        {"Neustadt an der Waldnaab", 19, "Neustadt an der ..."},
        // The number stands early enough for the plain cut to keep it.
        {"14. Panzerbataillon Hollabrunn", 19, "14. Panzerbatail..."},
        {"Jaeger 17 Neulengbach Ost", 19, "Jaeger 17 Neulen..."},
        // The plain cut would end before the number.
        {"Panzerbataillon 14 Hollabrunn", 19, "Panzerbatai. 14 ..."},
        {"Panzergrenadierbataillon 35 Ziersdorf", 19, "Panzergrena. 35 ..."},
        {"Panzergrenadierbataillon 35", 19, "Panzergrena. 35 ..."},
        {"Jagdpanzerkompanie 4 St. Poelten", 19, "Jagdpanzerko. 4 ..."},
        {"Aufklaerungszug 3", 12, "Aufkl. 3 ..."},
        // An abbreviation stops at a blank rather than ending in one.
        {"Jaeger Regiment 5 Wien", 13, "Jaeger. 5 ..."},
        // No two letters fit before the number, or the number itself does not fit.
        {"Panzerbataillon 14 Hollabrunn", 9, "14 ..."},
        {"Panzerbataillon 14 Hollabrunn", 5, "Pa..."},
        {"Bataillon 123456789012345", 10, "Bataill..."},
        {"Panzer", 2, "..."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shortened(c.name, c.columns), c.shown) << c.name << " in " << c.columns;
    }
}

// The footer keeps a message that fits on one line, splits a longer one at blanks into two
// lines of about equal length, and shortens what even two lines cannot hold.
TEST(PanelText, FooterMessagesTakeOneOrTwoLines) {
    struct Case {
        std::string message;
        std::size_t columns;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"ZIEL AUSSER REICHWEITE", 22, {"ZIEL AUSSER REICHWEITE"}},
        {"U: EINHEIT   RAD: ZOOM   N: NEU", 20, {"U: EINHEIT   RAD:", "ZOOM   N: NEU"}},
        {"AAAA BBBB CCCC DDDD", 15, {"AAAA BBBB", "CCCC DDDD"}},
        {"AAAA BBBB CCCC DDDD EEEE FFFF", 10, {"AAAA BBBB", "CCCC DD..."}},
        {std::string(25, 'M'), 10, {std::string(10, 'M'), "MMMMMMM..."}},
        {"ZIEL", 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(footerLines(c.message, c.columns), c.lines) << c.message << " in " << c.columns;
    }
}

TEST(PanelText, BattleLogWrapsAtWordsAndShowsTheNewestAtTheBottom) {
    std::vector<std::string> entries;
    for (int i = 1; i <= 30; ++i) {
        entries.push_back("Eintrag " + std::to_string(i));
    }
    // 45 characters: the break falls at the last blank within 36.
    entries.back() = "Panzer Nord zieht 12/4 -> 13/5 und noch weiter";
    const BattleLogView view{entries, 100};
    // Entries of one line take 11 + 6 pixels; the newest one needs two lines, 22 pixels.
    const std::size_t first = view.newestFirst();
    EXPECT_EQ(first, 25u) << "the newest entry and the four before it fit in 100 pixels";
    const std::vector<LogLine> lines = view.lines(first, 313);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines.front().text, "Eintrag 26");
    EXPECT_EQ(lines.front().y, 313);
    EXPECT_EQ(lines[4].text, "Panzer Nord zieht 12/4 -> 13/5 und");
    EXPECT_EQ(lines[4].y, 313 + 4 * 17);
    EXPECT_EQ(lines[5].text, "noch weiter");
    EXPECT_EQ(lines[5].y, 313 + 4 * 17 + 11);
    EXPECT_EQ(view.shown(first), 5u);

    const std::vector<LogLine> oldest = view.lines(0, 313);
    ASSERT_EQ(oldest.size(), view.shown(0));
    EXPECT_EQ(oldest.front().text, "Eintrag 1");
    EXPECT_EQ(view.shown(0), 6u) << "six one-line entries fit: 5 * 17 + 11 <= 100";

    const std::vector<std::string> none;
    EXPECT_EQ((BattleLogView{none, 100}.newestFirst()), 0u);
    EXPECT_TRUE((BattleLogView{none, 100}.lines(0, 313)).empty());
    const std::vector<std::string> huge{std::string(200, 'x')};
    EXPECT_EQ((BattleLogView{huge, 20}.newestFirst()), 0u) << "an entry taller than the box still shows";
}

TEST(PanelText, TerrainEffectsReadTheLoadedTypesAndTheCoverRule) {
    std::vector<UnitType> types(4);
    types[0].kind = UnitClass::Infantry;
    types[1].kind = UnitClass::Tank;
    types[2].kind = UnitClass::Tank;  // a second tank type does not change the row
    types[3].kind = UnitClass::Recon;
    for (UnitType& type : types) {
        type.costs.fill(1);
    }
    types[0].costs[static_cast<std::size_t>(Terrain::Forest)] = 1;
    types[1].costs[static_cast<std::size_t>(Terrain::Forest)] = 2;
    types[2].costs[static_cast<std::size_t>(Terrain::Forest)] = 5;
    types[3].costs[static_cast<std::size_t>(Terrain::Forest)] = -1;
    EXPECT_EQ(terrainEffects(types, Terrain::Forest),
              "PZ 2  INF 1  AUF -  DECKUNG " + std::to_string(cover(Terrain::Forest)));
    EXPECT_EQ(terrainEffects(types, Terrain::Mountain), "PZ 1  INF 1  AUF 1  DECKUNG 4");
    EXPECT_EQ(terrainEffects({}, Terrain::Plain), "DECKUNG 0") << "classes without a type are left out";
}

}  // namespace
}  // namespace zalvek
