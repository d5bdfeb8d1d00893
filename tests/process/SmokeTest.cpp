// The built-in interaction checks of --smoke-test and --testmode through the whole program: on
// the default world every check passes in its order, a world given with --map passes over the
// checks of the default world's data, and one broken fact in a copy of the data ends the run at
// the check that probes it.

#include "Process.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <string_view>
#include <string>
#include <vector>

namespace zalvek {
namespace {

using testing::readAll;
using testing::runProgram;

// The maps a check runs on: every map, world maps, or only the default world with its data.
enum class Needs { AnyMap, WorldMap, DefaultWorld };

// One check's success line, '#' standing for a count, and the maps it runs on.
struct Line {
    std::string text;
    Needs needs;
};

// Every line of a passing run on the default world, in order, before the closing line.
const std::vector<Line> passLines = {
    {"Spielstart zeigt die ganze Welt ohne Einheitenauswahl", Needs::WorldMap},
    {"Kantengrenzen in vier Zoomstufen, zwischengespeichert, in der Weltkopie gleich, keine Linie im Attersee",
     Needs::DefaultWorld},
    {"Einheiten ab Zaehler-Zoom sichtbar und anklickbar, Zaehler und Symbole ohne Ueberlappung", Needs::DefaultWorld},
    {"Regelmaessige Hexfelder und Feldwahl in sieben Breiten und fuenf Zoomstufen", Needs::WorldMap},
    {"Kamera bleibt nach Zoom bei Mausbewegung und leeren Scrollereignissen stabil", Needs::AnyMap},
    {"Konstante Kartengroesse beim Ziehen, Tastatur-Pan und Minimap", Needs::AnyMap},
    {"Meeres-Mouseover ohne Klick, Zoomstufen, Landwechsel und Datumswechsel", Needs::DefaultWorld},
    {"Seennamen per Mouseover, internationale und ergaenzte oesterreichische Seen samt Detailwasser",
     Needs::DefaultWorld},
    {"Donau, March und Rhein per Mouseover auf geglaetteten Flusslaeufen, Zoom und Weltkopie", Needs::DefaultWorld},
    {"Unbenannte Binnengewaesser ohne Meer-Fallback in vier Zoomstufen; echte Fjorde bleiben maritim",
     Needs::DefaultWorld},
    {"Interne Wasserluecken in sieben Laendern, vier Zoomstufen und an Hexrandpunkten", Needs::DefaultWorld},
    {"Ergaenzte Inseln und Seeufer, zehn Faelle in vier Zoomstufen mit Randpunkten und Gebietsstatus",
     Needs::DefaultWorld},
    {"International orientierte Grenzen und gesonderter Streitgebietsstatus in neun Faellen", Needs::DefaultWorld},
    {"Belegte maritime Landeszuordnung in sieben weiteren Laendern und vier Zoomstufen", Needs::DefaultWorld},
    {"Norwegen bleibt auf Gewaessern aktiv, Randpunkte/Klick/Zoom/Seitenleiste; Schweden und offene See bleiben "
     "getrennt",
     Needs::DefaultWorld},
    {"Einheitliche Wasserflaeche fuer # Detailgewaesser in drei Zoomstufen, # Pixelproben", Needs::DefaultWorld},
    {"# Detailpixel zeigen ausschliesslich den Grundtyp ihres Spielfelds", Needs::DefaultWorld},
    {"Keine alten Hexnaehte oder gestreckten Stadtflaechen in vier Zoomstufen", Needs::DefaultWorld},
    {"# Stadtorte mit geografischen Namen, Stadtgebiets-Mouseover und Graz", Needs::DefaultWorld},
    {"Vollstaendige Stadt-Icons im eigenen Hexzentrum: Wien, Gaenserndorf, Stockerau und Siofok", Needs::DefaultWorld},
    {"Zoom-Gelaende pixelgleich zur Einzelpixelreferenz in vier Zoomstufen und am Weltuebergang", Needs::WorldMap},
    {"Kartenpuffer beim Verschieben pixelgleich zum Neuaufbau in drei Zoomstufen", Needs::WorldMap},
    {"Operation-Button und Tab zeigen die Schlacht um Wien auf der Weltkarte", Needs::WorldMap},
    {"Weltwiederholung und kanonische Feldwahl", Needs::WorldMap},
    {"Stadtfokus, Markerwahl, Namen und C-Umschaltung", Needs::DefaultWorld},
    {"Brueckenbau per B/Klick, Kartenwechsel und Escape", Needs::DefaultWorld},
    {"Einheitenauswahl, Reichweite, Bewegung, Weltuebersicht und KI-Zugwechsel", Needs::DefaultWorld},
    {"Angriffsklick, gleichzeitiges Gegenfeuer, Endzustand und Neustart", Needs::DefaultWorld},
};

// A pattern for the output of a run: the success lines up to (not including) the first line
// starting with `stop`, then, unless the run stopped early, the closing line with the map size
// if one is given.
std::regex expectedOutput(Needs map, const std::string& stop, const std::string& mapSize) {
    std::string lines;
    bool stopped = false;
    for (const Line& line : passLines) {
        if (!stop.empty() && line.text.rfind(stop, 0) == 0) {
            stopped = true;
            break;
        }
        if (line.needs <= map) {
            lines += "PASS SDL: " + line.text + "\n";
        }
    }
    if (!stopped && !mapSize.empty()) {
        lines += "PASS SDL: Hover, Auswahl, Zoomanker, Drag; Karte " + mapSize + "\n";
    }
    std::string pattern;
    for (const char c : lines) {
        if (c == '#') {
            pattern += "[0-9]+";
        } else if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) {
            pattern += std::string("\\") + c;
        } else {
            pattern += c;
        }
    }
    return std::regex(pattern);
}

std::filesystem::path temporary(const std::string& name) {
    return std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "-" + name);
}

// One text of a data file replaced by another.
struct Edit {
    std::string file;
    std::string from;
    std::string to;
};

// A copy of the program beside a data directory that links every file of the default world,
// except the edited ones, which are copied with their edit.
class BrokenWorld {
public:
    explicit BrokenWorld(const std::vector<Edit>& edits) : copy_("zalvek-broken") {
        std::map<std::string, std::string> texts;
        for (const Edit& edit : edits) {
            const auto [text, added] = texts.try_emplace(edit.file);
            if (added) {
                text->second = readAll(std::filesystem::path(ZALVEK_DATA_DIR) / edit.file);
            }
            const std::size_t at = text->second.find(edit.from);
            EXPECT_NE(at, std::string::npos) << edit.file << ": " << edit.from;
            if (at != std::string::npos) {
                text->second.replace(at, edit.from.size(), edit.to);
            }
        }
        for (const auto& [file, text] : texts) {
            std::ofstream(copy_.remove(file), std::ios::binary) << text;
        }
    }

    std::string binary() const { return copy_.binary(); }

private:
    testing::ProgramCopy copy_;
};

TEST(Smoke, DefaultWorldPassesEveryCheckInOrder) {
    const auto image = temporary("zalvek-smoke.bmp");
    const auto result = runProgram({"--smoke-test", "--screenshot", image.string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(std::regex_match(result.out, expectedOutput(Needs::DefaultWorld, "", "8192x3906"))) << result.out;
    EXPECT_EQ(result.err.find(" ERROR: "), std::string::npos) << result.err;
    // The view after the checks is saved.
    EXPECT_TRUE(testing::Bitmap(readAll(image)).valid());
    std::filesystem::remove(image);
}

// At interface scale 2 in the smallest 16:9 window of that scale the checks pass as at scale 1,
// with the frame drawn twice as large and the map in drawable pixels.
TEST(Smoke, DefaultWorldPassesEveryCheckAtInterfaceScaleTwo) {
    const auto image = temporary("zalvek-smoke-scaled.bmp");
    const auto result =
        runProgram({"--smoke-test", "--ui-scale", "2", "--window", "2560x1440", "--screenshot", image.string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(std::regex_match(result.out, expectedOutput(Needs::DefaultWorld, "", "8192x3906"))) << result.out;
    EXPECT_NE(result.err.find("INFO: Zeichenflaeche: 2560 x 1440, Oberflaeche 2fach\n"), std::string::npos)
        << result.err;
    EXPECT_EQ(result.err.find(" ERROR: "), std::string::npos) << result.err;
    const testing::Bitmap bitmap(readAll(image));
    ASSERT_TRUE(bitmap.valid());
    EXPECT_EQ(bitmap.width(), 2560u);
    EXPECT_EQ(bitmap.height(), 1440u);
    std::filesystem::remove(image);
}

// A map given with --map passes over the checks of the default world's data, and a map that is
// no world map also over those of world maps.
TEST(Smoke, OtherMapsPassOverTheChecksTheyCannotServe) {
    struct Case {
        std::string document;
        Needs map;
        std::string size;
    };
    std::string fields;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 12; ++c) {
            fields += std::string(fields.empty() ? "" : ",") + R"({"q":)" + std::to_string(c - r / 2) + R"(,"r":)" +
                      std::to_string(r) + R"(,"terrain":"plain"})";
        }
    }
    const Case cases[] = {
        // Twelve by six fields, land and sea alternating in runs.
        {R"({"schema_version":2,"width":12,"height":6,"name":"Probe","layout":"odd-r","wrap_horizontal":true,)"
         R"("kind":"world","river_edges":[],"terrain_rows":)"
         R"([[1,6,2,3],[3,2,4,3],[1,6,2,3],[3,2,4,3],[1,6,2,3],[3,2,4,3]]})",
         Needs::WorldMap, "12x6"},
        {R"({"schema_version":1,"width":12,"height":8,"name":"Feld","layout":"odd-r","river_edges":[],"tiles":[)" +
             fields + "]}",
         Needs::AnyMap, "12x8"},
        // A small plain world, whose panned overview has many field edges on pixel centres.
        {R"({"schema_version":3,"width":10,"height":6,"name":"Welt","layout":"odd-r","wrap_horizontal":true,)"
         R"("kind":"world","river_edges":[],"terrain_rows":["p10","p10","p10","p10","p10","p10"],)"
         R"("river_rows":["a10","a10","a10","a10","a10","a10"],"river_width_rows":["A10","A10","A10","A10","A10",)"
         R"("A10"],"bridge_rows":["a10","a10","a10","a10","a10","a10"]})",
         Needs::WorldMap, "10x6"},
        // Two by two fields, which fit the window only at the largest zoom.
        {R"({"schema_version":1,"width":2,"height":2,"name":"Feld","layout":"odd-r","river_edges":[],"tiles":[)"
         R"({"q":0,"r":0,"terrain":"plain"},{"q":1,"r":0,"terrain":"forest"},{"q":0,"r":1,"terrain":"water"},)"
         R"({"q":1,"r":1,"terrain":"plain"}]})",
         Needs::AnyMap, "2x2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const auto map = temporary("zalvek-smoke-map.json");
        std::ofstream(map) << c.document;
        const auto result = runProgram({"--smoke-test", "--map", map.string()});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(std::regex_match(result.out, expectedOutput(c.map, "", c.size))) << result.out;
        std::filesystem::remove(map);
    }
}

// The start focus of the command line follows the checks: an unknown city fails after them.
TEST(Smoke, StartFocusFollowsTheChecks) {
    const auto result = runProgram({"--smoke-test", "--city", "Nirgendwo"});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_TRUE(std::regex_match(result.out, expectedOutput(Needs::DefaultWorld, "", ""))) << result.out;
    EXPECT_NE(result.err.find(" ERROR: zalvek: Stadt nicht gefunden: NIRGENDWO\n"), std::string::npos) << result.err;
}

// One wrong fact of the data and the check that probes it.
struct BrokenFact {
    std::string name;
    std::vector<Edit> edits;
    std::string failedLine;  // the start of the first success line that is missing
    std::string message;
};

void PrintTo(const BrokenFact& fact, std::ostream* out) {
    *out << fact.name;
}

class BrokenFactTest : public ::testing::TestWithParam<BrokenFact> {};

// The run ends at the check with its message and exit code 1, and prints no later line.
TEST_P(BrokenFactTest, EndsTheRunAtItsCheck) {
    const BrokenFact& fact = GetParam();
    const BrokenWorld world(fact.edits);
    const auto result = runProgram({"--smoke-test"}, world.binary());
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_TRUE(std::regex_match(result.out, expectedOutput(Needs::DefaultWorld, fact.failedLine, ""))) << result.out;
    EXPECT_NE(result.err.find(" ERROR: zalvek: " + fact.message + "\n"), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(Smoke, BrokenFactTest,
                         ::testing::Values(
                             // Austria under another code, in both files that name it.
                             BrokenFact{"AustriaRenamed",
                                        {{"countries.json", "\"id\":\"AUT\"", "\"id\":\"XAU\""},
                                         {"water-territories.json", "\"AUT\"", "\"XAU\""}},
                                        "Kantengrenzen",
                                        "Laender-Hover fehlgeschlagen"},
                             BrokenFact{"LakeRenamed",
                                        {{"lakes.json", "\"Wolfgangsee\"", "\"Wolfgang-See\""}},
                                        "Seennamen",
                                        "Seen-Mouseover fehlgeschlagen: Wolfgangsee"},
                             // The data without its unnamed inland water: the lagoon of the probe
                             // is open sea again.
                             BrokenFact{"InlandWaterDropped",
                                        {{"lakes.json", "\"water_hex_spans\"", "\"dropped_water_hex_spans\""},
                                         {"water-territories.json", "\"interior_water_spans\"",
                                          "\"dropped_interior_water_spans\""}},
                                        "Unbenannte Binnengewaesser",
                                        "Testfall ist kein unbenanntes Binnengewaesser"},
                             BrokenFact{"RiverRenamed",
                                        {{"river-names.json", "\"March\"", "\"Marsch\""}},
                                        "Donau, March und Rhein",
                                        "Fluss-Mouseover fehlt: March, Zoom 3"}),
                         [](const ::testing::TestParamInfo<BrokenFact>& info) { return info.param.name; });

// In test mode a failed check ends the run before the tour.
TEST(Smoke, FailedCheckInTestModeStartsNoTour) {
    const BrokenWorld world({{"river-names.json", "\"March\"", "\"Marsch\""}});
    const auto result = runProgram({"--testmode"}, world.binary());
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_TRUE(std::regex_match(result.out, expectedOutput(Needs::DefaultWorld, "Donau, March und Rhein", "")))
        << result.out;
    EXPECT_NE(result.err.find(" INFO: Test mode: failed\n"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("SDL-Pruefungen bestanden"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("Test mode: Tour"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace zalvek
