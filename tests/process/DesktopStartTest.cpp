// How the program fits the machine and the desktop it starts on: its worker threads follow the
// CPUs it may run on; without a display it ends at once instead of running invisibly; the
// window opens at the size asked for, never below the size its layout is made for.

#include "Process.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace zalvek {
namespace {

using testing::Bitmap;
using testing::readAll;
using testing::RunningProgram;

TEST(DesktopStart, OneCpuGivesOneWorkerAndTheChecksStillPass) {
    const auto result = RunningProgram({"-c", "0", ZALVEK_BIN, "--smoke-test"}, "/usr/bin/taskset").finish();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("INFO: Arbeitsthreads: 1\n"), std::string::npos) << result.err;
    EXPECT_NE(result.out.find("PASS SDL: Hover, Auswahl, Zoomanker, Drag"), std::string::npos);
}

TEST(DesktopStart, WindowOptionSizesTheWindowAndTheStartView) {
    const auto image = std::filesystem::temp_directory_path() / ("zalvek-window-" + std::to_string(getpid()) + ".bmp");
    const auto result = testing::runProgram({"--window", "1920x1080", "--screenshot", image.string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const Bitmap bitmap(readAll(image));
    ASSERT_TRUE(bitmap.valid());
    EXPECT_EQ(bitmap.width(), 1920u);
    EXPECT_EQ(bitmap.height(), 1080u);
    // The side panel lies at the right edge, the map where a 1280 pixel window has its panel, and
    // the footer, coloured like the header, at the bottom edge.
    EXPECT_EQ(bitmap.pixel(1915, 500), bitmap.pixel(1660, 900));
    EXPECT_NE(bitmap.pixel(1275, 500), bitmap.pixel(1660, 900));
    EXPECT_EQ(bitmap.pixel(10, 1075), bitmap.pixel(960, 20));
    EXPECT_NE(bitmap.pixel(10, 845), bitmap.pixel(960, 20));
    std::filesystem::remove(image);
}

TEST(DesktopStart, WindowSizesBelowTheMinimumOrMalformedAreRefused) {
    for (const char* size : {"800x600", "1000x799", "999x800", "1920", "1920x", "x1080", "-1920x1080", "1920x1080x2",
                             "20000x1080"}) {
        const auto result = testing::runProgram({"--window", size});
        EXPECT_EQ(result.exitCode, 2) << size;
        EXPECT_NE(result.err.find(std::string("ERROR: zalvek: Ungueltige Fenstergroesse fuer --window (BREITExHOEHE, "
                                              "mindestens 1000x800): ") +
                                  size + "\n"),
                  std::string::npos)
            << result.err;
    }
}

// An interactive run opens at the kept size and keeps its own at the end; the other modes
// neither read nor write the settings.
TEST(DesktopStart, InteractiveRunsKeepTheWindowBetweenRuns) {
    const auto config = std::filesystem::temp_directory_path() / ("zalvek-kept-" + std::to_string(getpid()));
    const auto settings = config / "zalvek" / "settings.json";
    std::filesystem::create_directories(settings.parent_path());
    const std::string kept = R"({"window": {"width": 1400, "height": 950, "fullscreen": false}})";
    std::ofstream(settings) << kept;
    const RunningProgram::Environment environment = {{"XDG_CONFIG_HOME", config.string()}};

    const auto smoke = RunningProgram({"--smoke-test"}, ZALVEK_BIN, environment).finish();
    EXPECT_EQ(smoke.exitCode, 0) << smoke.err;
    EXPECT_NE(smoke.err.find("INFO: Fenster: 1280 x 850\n"), std::string::npos) << smoke.err;
    EXPECT_EQ(readAll(settings), kept);

    RunningProgram interactive({}, ZALVEK_BIN, environment);
    ASSERT_TRUE(interactive.waitForLog("INFO: Erstes Bild", std::chrono::seconds(60))) << interactive.err();
    interactive.terminate();
    const auto result = interactive.finish(std::chrono::seconds(60));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("INFO: Fenster: 1400 x 950\n"), std::string::npos) << result.err;
    const std::string saved = readAll(settings);
    EXPECT_NE(saved.find("\"width\": 1400"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"x\": "), std::string::npos) << saved;
    std::filesystem::remove_all(config);
}

TEST(DesktopStart, WithoutADisplayTheStartEndsAtOnce) {
    // Empty counts as unset, for SDL as for the program.
    RunningProgram program({}, ZALVEK_BIN, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}});
    const auto result = program.finish(std::chrono::seconds(20));
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_NE(result.err.find("ERROR: zalvek: Keine Anzeige gefunden (DISPLAY oder WAYLAND_DISPLAY setzen; fuer Tests "
                              "SDL_VIDEODRIVER=dummy)\n"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(result.err.find("Start abgeschlossen"), std::string::npos);
}

}  // namespace
}  // namespace zalvek
