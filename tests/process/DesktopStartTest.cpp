// How the program fits the machine and the desktop it starts on: its worker threads follow the
// CPUs it may run on.

#include "Process.hpp"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace zalvek
