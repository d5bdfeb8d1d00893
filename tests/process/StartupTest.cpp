// Which data files the start-up reads for the default world and for a map given with --map,
// told apart by the log line every loading step writes.

#include "Process.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace zalvek {
namespace {

using testing::runProgram;

// A tiny map of the given kind: a world in the land-sea format, else an operational field map.
std::filesystem::path writeMap(const std::string& name, const std::string& kind) {
    // The process id keeps test processes that run side by side off each other's files. Within one
    // process the same name gives the same path, so a later call overwrites the earlier map and
    // each caller removes its own when done.
    const auto path = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()) + ".json");
    std::ofstream file(path);
    if (kind == "world") {
        // Each terrain row lists run lengths that alternate between land and sea, and its sum must
        // equal the width: 0+5, 5 and 2+3 all give 5. The leading 0 in the first row is an empty
        // run, which puts all five fields into the second kind, the opposite of the row [5].
        file << R"({"schema_version":2,"width":5,"height":3,"name":"Probe","layout":"odd-r",)"
             << R"("wrap_horizontal":true,"kind":"world","terrain_rows":[[0,5],[5],[2,3]],"river_edges":[]})";
    } else {
        file << R"({"schema_version":1,"width":2,"height":2,"name":"Feld","tiles":[)"
             << R"({"q":0,"r":0,"terrain":"plain"},{"q":1,"r":0,"terrain":"forest"},)"
             << R"({"q":0,"r":1,"terrain":"water"},{"q":1,"r":1,"terrain":"plain"}],"river_edges":[]})";
    }
    // The stream is closed when the function returns, so the whole map is on disk before the
    // caller starts the program.
    return path;
}

// The level before the step and the colon after it tie the match to a step's own log line; a file
// name merely mentioned inside another message does not count.
bool logged(const std::string& log, const std::string& step) {
    return log.find(" INFO: " + step + ": ") != std::string::npos;
}

TEST(Startup, MapOptionDecidesWhichDataFilesAreRead) {
    struct Case {
        std::string kind;
        std::vector<std::string> read;
        std::vector<std::string> skipped;
    };
    const std::vector<std::string> always = {"seas.json", "lakes.json", "urban.json", "city-parameters.json",
                                              "Stadtfelder"};
    // Added to the skipped steps of both cases below, since neither map is the default world.
    const std::vector<std::string> defaultOnly = {"units.json", "water-territories.json", "river-names.json",
                                                  "Laenderraster", "battles.json"};
    const Case cases[] = {
        {"operational", always, {"cities.json", "countries.json"}},
        {"world", {"cities.json", "countries.json"}, {}},
    };
    for (const Case& c : cases) {
        const auto map = writeMap("zalvek-startup", c.kind);
        const auto image = map.parent_path() / (map.stem().string() + ".bmp");
        const auto result = runProgram({"--map", map.string(), "--screenshot", image.string()});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        std::vector<std::string> read = c.read;
        read.insert(read.end(), always.begin(), always.end());
        // Checked apart from the other steps because this line must also name its source, here the
        // file given with --map.
        EXPECT_NE(result.err.find(" INFO: Brueckennamen: aus " + map.filename().string() + ", "), std::string::npos)
            << result.err;
        for (const std::string& step : read) {
            EXPECT_TRUE(logged(result.err, step)) << c.kind << ": " << step << "\n" << result.err;
        }
        std::vector<std::string> skipped = c.skipped;
        skipped.insert(skipped.end(), defaultOnly.begin(), defaultOnly.end());
        for (const std::string& step : skipped) {
            EXPECT_FALSE(logged(result.err, step)) << c.kind << ": " << step;
        }
        EXPECT_TRUE(logged(result.err, "Start abgeschlossen")) << result.err;
        std::filesystem::remove(map);
        std::filesystem::remove(image);
    }
}

TEST(Startup, DefaultWorldReadsEveryFileInItsOrder) {
    const auto image = std::filesystem::temp_directory_path() / ("zalvek-startup-" + std::to_string(getpid()) + ".bmp");
    const auto result = runProgram({"--screenshot", image.string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The length of this list also sets the number of loading pictures expected below: 17 steps
    // less 2 give 15. A new loading step therefore has to be entered here at its place.
    const std::vector<std::string> order = {
        "Karte", "cities.json", "Spielraster", "units.json", "countries.json", "water-territories.json",
        "seas.json", "lakes.json", "river-names.json", "Brueckennamen", "Grafiken", "urban.json",
        "city-parameters.json", "Stadtfelder", "Laenderraster", "battles.json", "Start abgeschlossen"};
    // Each search starts at the previous hit, so a step logged only before its predecessor is not
    // found. Other log lines may stand in between.
    std::size_t at = 0;
    for (const std::string& step : order) {
        const std::size_t found = result.err.find(" INFO: " + step + ": ", at);
        ASSERT_NE(found, std::string::npos) << step << " missing or out of order\n" << result.err;
        at = found;
    }
    // Every step after the window exists showed the loading screen once, before the first frame.
    EXPECT_NE(result.err.find(", " + std::to_string(order.size() - 2) + " Ladebilder\n"), std::string::npos)
        << result.err;
    std::filesystem::remove(image);
}

TEST(Startup, CityOptionSelectsTheCityInAnyCaseOrEndsTheStart) {
    const auto image = std::filesystem::temp_directory_path() / ("zalvek-city-" + std::to_string(getpid()) + ".bmp");
    const auto found = runProgram({"--city", "wIEN", "--screenshot", image.string()});
    ASSERT_EQ(found.exitCode, 0) << found.err;
    const testing::Bitmap bmp(testing::readAll(image));
    // Has to come before the pixel check, because reading a pixel from an empty or cut-off file
    // throws.
    ASSERT_TRUE(bmp.valid());
    // The panel's city card names the selected city: the W of "WIEN" starts in its top-left corner.
    EXPECT_EQ(bmp.pixel(1280 - 248, 590), 0xDCE5E0u);
    // The second run gets the same path, so the picture must be gone for the last check to show
    // that a refused start writes none.
    std::filesystem::remove(image);

    const auto missing = runProgram({"--city", "Nirgendwo", "--screenshot", image.string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("zalvek: Stadt nicht gefunden: NIRGENDWO"), std::string::npos) << missing.err;
    EXPECT_FALSE(std::filesystem::exists(image));
}

TEST(Startup, BothBenchmarkFlagsRunTheZoomBenchmark) {
    const auto map = writeMap("zalvek-benchmark", "world");
    const auto result = runProgram({"--map", map.string(), "--benchmark-pan", "--benchmark-zoom"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The text on both sides of the number makes the match exact: "4" fits neither "0.4" nor "40".
    for (const char* scale : {"0.1", "4", "18"}) {
        EXPECT_NE(result.out.find(std::string("ZOOM at ") + scale + ": "), std::string::npos) << result.out;
    }
    EXPECT_EQ(result.out.find("PAN"), std::string::npos);
    std::filesystem::remove(map);
}

}  // namespace
}  // namespace zalvek
