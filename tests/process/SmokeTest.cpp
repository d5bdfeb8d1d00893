// The built-in interaction checks of --smoke-test and --testmode through the whole program: on
// the default world every check passes in its order, a world given with --map passes over the
// checks of the default world's data, and one broken fact in a copy of the data ends the run at
// the check that probes it.

#include "Process.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace zalvek {
namespace {

using testing::readAll;
using testing::runProgram;

// One check's success line, and whether it needs the default world's data.
struct Line {
    std::string text;
    bool defaultWorld;
};

// Every line of a passing run on the default world, in order, before the closing line.
const std::vector<Line> passLines = {
    {"Spielstart zeigt die ganze Welt ohne Einheitenauswahl", false},
    {"Einheiten ab Gelaende-Detailzoom sichtbar und anklickbar, Symbole ohne Ueberlappung", true},
    {"Regelmaessige Hexfelder und Feldwahl in sieben Breiten und fuenf Zoomstufen", false},
    {"Kamera bleibt nach Zoom bei Mausbewegung und leeren Scrollereignissen stabil", false},
    {"Konstante Kartengroesse beim Ziehen, Tastatur-Pan und Minimap", false},
    {"Donau, March und Rhein per Mouseover auf geglaetteten Flusslaeufen, Zoom und Weltkopie", true},
    {"Zoom-Gelaende pixelgleich zur Einzelpixelreferenz in vier Zoomstufen und am Weltuebergang", false},
    {"Kartenpuffer beim Verschieben pixelgleich zum Neuaufbau in drei Zoomstufen", false},
    {"Operation-Button und Tab fokussieren Wien auf der Weltkarte", false},
    {"Weltwiederholung und kanonische Feldwahl", false},
    {"Brueckenbau per B/Klick, Kartenwechsel und Escape", true},
    {"Einheitenauswahl, Reichweite, Bewegung, Weltuebersicht und KI-Zugwechsel", true},
    {"Angriffsklick, gleichzeitiges Gegenfeuer, Endzustand und Neustart", true},
};

// The output of a run: the success lines up to (not including) the first line starting with
// `stop`, then the closing line with the map size unless the run stopped early.
std::string expectedOutput(bool defaultWorld, const std::string& stop, const std::string& mapSize) {
    std::string text;
    for (const Line& line : passLines) {
        if (!stop.empty() && line.text.rfind(stop, 0) == 0) {
            return text;
        }
        if (defaultWorld || !line.defaultWorld) {
            text += "PASS SDL: " + line.text + "\n";
        }
    }
    return text + "PASS SDL: Hover, Auswahl, Zoomanker, Drag; Karte " + mapSize + "\n";
}

std::filesystem::path temporary(const std::string& name) {
    return std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "-" + name);
}

// A copy of the program beside a data directory that links every file of the default world
// except one, which is copied with one text replaced.
class BrokenWorld {
public:
    BrokenWorld(const std::string& file, const std::string& from, const std::string& to)
        : directory_(temporary("zalvek-broken")) {
        std::filesystem::remove_all(directory_);
        std::filesystem::create_directories(directory_ / "data");
        std::filesystem::copy_file(ZALVEK_BIN, binary());
        for (const auto& entry : std::filesystem::directory_iterator(ZALVEK_DATA_DIR)) {
            const auto target = directory_ / "data" / entry.path().filename();
            if (entry.path().filename() != file) {
                std::filesystem::create_symlink(entry.path(), target);
                continue;
            }
            std::string text = readAll(entry.path());
            const std::size_t at = text.find(from);
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos) {
                text.replace(at, from.size(), to);
            }
            std::ofstream(target, std::ios::binary) << text;
        }
    }
    ~BrokenWorld() { std::filesystem::remove_all(directory_); }
    BrokenWorld(const BrokenWorld&) = delete;
    BrokenWorld& operator=(const BrokenWorld&) = delete;

    std::string binary() const { return (directory_ / "zalvek.bin").string(); }

private:
    std::filesystem::path directory_;
};

TEST(Smoke, DefaultWorldPassesEveryCheckInOrder) {
    const auto image = temporary("zalvek-smoke.bmp");
    const auto result = runProgram({"--smoke-test", "--screenshot", image.string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, expectedOutput(true, "", "8192x3906"));
    EXPECT_EQ(result.err.find(" ERROR: "), std::string::npos) << result.err;
    // The view after the checks is saved.
    EXPECT_TRUE(testing::Bitmap(readAll(image)).valid());
    std::filesystem::remove(image);
}

TEST(Smoke, WorldFromMapOptionPassesOverTheDefaultWorldsData) {
    const auto map = temporary("zalvek-smoke-world.json");
    // Twelve by six fields, land and sea alternating in runs.
    std::ofstream(map) << R"({"schema_version":2,"width":12,"height":6,"name":"Probe","layout":"odd-r",)"
                       << R"("wrap_horizontal":true,"kind":"world","river_edges":[],"terrain_rows":)"
                       << R"([[1,6,2,3],[3,2,4,3],[1,6,2,3],[3,2,4,3],[1,6,2,3],[3,2,4,3]]})";
    const auto result = runProgram({"--smoke-test", "--map", map.string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, expectedOutput(false, "", "12x6"));
    std::filesystem::remove(map);
}

// One wrong fact of the data stops the run at the check that probes it: its message, exit code
// 1, no later line; in test mode the tour does not start.
TEST(Smoke, BrokenFactEndsTheRunAtItsCheck) {
    struct Case {
        std::string file;
        std::string from;
        std::string to;
        std::string failedLine;  // the start of the success line that is missing
        std::string message;
    };
    const Case cases[] = {
        {"river-names.json", "\"March\"", "\"Marsch\"", "Donau, March und Rhein",
         "Fluss-Mouseover fehlt: March, Zoom 3"},
    };
    for (const Case& c : cases) {
        const BrokenWorld world(c.file, c.from, c.to);
        for (const char* mode : {"--smoke-test", "--testmode"}) {
            const auto result = runProgram({mode}, world.binary());
            EXPECT_EQ(result.exitCode, 1) << mode << "\n" << result.err;
            EXPECT_EQ(result.out, expectedOutput(true, c.failedLine, "")) << mode;
            EXPECT_NE(result.err.find(" ERROR: zalvek: " + c.message + "\n"), std::string::npos) << result.err;
            if (std::string(mode) == "--testmode") {
                EXPECT_NE(result.err.find(" INFO: Test mode: failed\n"), std::string::npos) << result.err;
                EXPECT_EQ(result.err.find("Test mode: Tour"), std::string::npos) << result.err;
                EXPECT_EQ(result.err.find("SDL-Pruefungen bestanden"), std::string::npos) << result.err;
            }
        }
    }
}

}  // namespace
}  // namespace zalvek
