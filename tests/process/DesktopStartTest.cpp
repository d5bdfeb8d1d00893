// How the program fits the machine and the desktop it starts on: its worker threads follow the
// CPUs it may run on; without a display it ends at once instead of running invisibly.

#include "Process.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace zalvek {
namespace {

using testing::RunningProgram;

TEST(DesktopStart, OneCpuGivesOneWorkerAndTheChecksStillPass) {
    const auto result = RunningProgram({"-c", "0", ZALVEK_BIN, "--smoke-test"}, "/usr/bin/taskset").finish();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("INFO: Arbeitsthreads: 1\n"), std::string::npos) << result.err;
    EXPECT_NE(result.out.find("PASS SDL: Hover, Auswahl, Zoomanker, Drag"), std::string::npos);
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
