// The log file of an interactive run without --log: in the state folder, the previous run's
// kept beside it; the test, screenshot and benchmark modes and a run with --log write none.
#include "Process.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zalvek {
namespace {

using namespace std::chrono_literals;
using testing::readAll;
using testing::RunningProgram;

namespace fs = std::filesystem;

// interactiveRun waits for this text on standard error, and the tests then look for it in the log
// files, so a log that holds it reaches the end of the start-up.
constexpr const char* startDone = "INFO: Start abgeschlossen";

class RunLog : public ::testing::Test {
protected:
    // The process id in the folder name keeps test processes running at the same time apart; the
    // first remove_all clears what an earlier process with the same id may have left.
    void SetUp() override {
        state = fs::temp_directory_path() / ("zalvek-run-log-" + std::to_string(getpid()));
        fs::remove_all(state);
        fs::create_directories(state);
    }
    void TearDown() override { fs::remove_all(state); }

    RunningProgram::Environment environment() const {
        return {{"XDG_STATE_HOME", state.string()}, {"SDL_VIDEODRIVER", "dummy"}};
    }
    // An interactive run up to the end of its start-up, then killed as a crash would end it;
    // answers its standard error.
    std::string interactiveRun(const std::vector<std::string>& arguments = {}) const {
        RunningProgram program(arguments, ZALVEK_BIN, environment());
        // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function with
        // a result; after a timeout the run is still ended and its output returned.
        EXPECT_TRUE(program.waitForLog(startDone, 180s)) << program.err();
        return program.finish(0ms).err;
    }
    fs::path log() const { return state / "zalvek" / "zalvek.log"; }

    fs::path state;
};

TEST_F(RunLog, InteractiveRunWritesItsLogAndKeepsThePreviousOne) {
    const std::string first = interactiveRun({"--city", "Wien"});
    ASSERT_TRUE(fs::exists(log())) << "no log in the state folder";
    EXPECT_NE(readAll(log()).find(startDone), std::string::npos);
    EXPECT_EQ(readAll(log()), first) << "the file holds the lines of standard error";

    const std::string second = interactiveRun();
    EXPECT_EQ(readAll(log()), second);
    EXPECT_EQ(readAll(log().string() + ".1"), first) << "the previous run's log";
    // After this third run the second run's text has moved to zalvek.log.1, replacing the first
    // run's, and no zalvek.log.2 appears.
    interactiveRun();
    EXPECT_EQ(readAll(log().string() + ".1"), second) << "only the one run before is kept";
    EXPECT_FALSE(fs::exists(log().string() + ".2"));
}

TEST_F(RunLog, NonInteractiveModesAndAnExplicitLogWriteNothingThere) {
    // Both files lie directly in the state folder, so that a "zalvek" folder beside them can only
    // come from the default log.
    const fs::path image = state / "start.bmp";
    const fs::path named = state / "named.log";
    const std::vector<std::vector<std::string>> runs = {
        {"--smoke-test"}, {"--testmode", "--demo-speed", "100"}, {"--screenshot", image.string()}, {"--benchmark-pan"}};
    for (const auto& arguments : runs) {
        const auto result = RunningProgram(arguments, ZALVEK_BIN, environment()).finish(5min);
        EXPECT_EQ(result.exitCode, 0) << arguments[0] << "\n" << result.err;
        // The runs share one state folder, so a "zalvek" folder left by one mode also fails the
        // modes after it; the first failure names the culprit.
        EXPECT_FALSE(fs::exists(state / "zalvek")) << arguments[0] << " wrote a log into the state folder";
    }
    interactiveRun({"--log", named.string()});
    EXPECT_NE(readAll(named).find(startDone), std::string::npos);
    EXPECT_FALSE(fs::exists(state / "zalvek")) << "--log replaces the state folder's log";
}

TEST_F(RunLog, UnwritableStateFolderOnlyWarns) {
    // The temporary stream closes at the end of this statement, so the file blocks the folder's
    // path before the program starts. interactiveRun also expects the start-up to finish despite
    // it.
    std::ofstream(state / "zalvek") << "a file where the folder belongs";
    const std::string err = interactiveRun();
    EXPECT_NE(err.find("WARN: Log-Datei kann nicht angelegt werden: " + log().string()), std::string::npos) << err;
}

}  // namespace
}  // namespace zalvek
