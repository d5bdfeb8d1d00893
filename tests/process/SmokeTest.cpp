// The built-in interaction checks of --smoke-test through the whole program: on the default
// world every check passes in its order, and a world given with --map passes over the battle.

#include "Process.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace zalvek {
namespace {

using testing::readAll;
using testing::runProgram;

const std::string startView = "PASS SDL: Spielstart zeigt die ganze Welt ohne Einheitenauswahl\n";
const std::vector<std::string> viewChecks = {
    "PASS SDL: Regelmaessige Hexfelder und Feldwahl in sieben Breiten und fuenf Zoomstufen\n",
    "PASS SDL: Kamera bleibt nach Zoom bei Mausbewegung und leeren Scrollereignissen stabil\n",
    "PASS SDL: Konstante Kartengroesse beim Ziehen, Tastatur-Pan und Minimap\n",
    "PASS SDL: Zoom-Gelaende pixelgleich zur Einzelpixelreferenz in vier Zoomstufen und am Weltuebergang\n",
    "PASS SDL: Kartenpuffer beim Verschieben pixelgleich zum Neuaufbau in drei Zoomstufen\n",
    "PASS SDL: Operation-Button und Tab fokussieren Wien auf der Weltkarte\n",
    "PASS SDL: Weltwiederholung und kanonische Feldwahl\n",
};
const std::string battleCheck = "PASS SDL: Angriffsklick, gleichzeitiges Gegenfeuer, Endzustand und Neustart\n";

std::string closing(const std::string& size) {
    return "PASS SDL: Hover, Auswahl, Zoomanker, Drag; Karte " + size + "\n";
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
    }
    return text;
}

std::filesystem::path temporary(const std::string& name) {
    return std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "-" + name);
}

TEST(Smoke, DefaultWorldPassesEveryCheckInOrder) {
    const auto image = temporary("zalvek-smoke.bmp");
    const auto result = runProgram({"--smoke-test", "--screenshot", image.string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> lines{startView};
    lines.insert(lines.end(), viewChecks.begin(), viewChecks.end());
    lines.push_back(battleCheck);
    lines.push_back(closing("8192x3906"));
    EXPECT_EQ(result.out, joined(lines));
    EXPECT_EQ(result.err.find(" ERROR: "), std::string::npos) << result.err;
    // The view after the checks is saved, not the start view.
    EXPECT_EQ(readAll(image).substr(0, 2), "BM");
    std::filesystem::remove(image);
}

TEST(Smoke, WorldFromMapOptionHasNoBattleToCheck) {
    const auto map = temporary("zalvek-smoke-world.json");
    // Twelve by six fields, land and sea alternating in runs.
    std::ofstream(map) << R"({"schema_version":2,"width":12,"height":6,"name":"Probe","layout":"odd-r",)"
                       << R"("wrap_horizontal":true,"kind":"world","river_edges":[],"terrain_rows":)"
                       << R"([[1,6,2,3],[3,2,4,3],[1,6,2,3],[3,2,4,3],[1,6,2,3],[3,2,4,3]]})";
    const auto result = runProgram({"--smoke-test", "--map", map.string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> lines{startView};
    lines.insert(lines.end(), viewChecks.begin(), viewChecks.end());
    lines.push_back(closing("12x6"));
    EXPECT_EQ(result.out, joined(lines));
    std::filesystem::remove(map);
}

}  // namespace
}  // namespace zalvek
