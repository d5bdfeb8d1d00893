// The camera tour of --testmode after the built-in checks: its six stops in order, each held
// for 2.5 s divided by --demo-speed, then "Test mode: passed" and exit code 0.

#include "Process.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

namespace zalvek {
namespace {

using testing::runProgram;

struct TourLine {
    int stop;
    std::string text;
    long long milliseconds;  // time of day of the log line
};

std::vector<TourLine> tourLines(const std::string& log) {
    static const std::regex line(
        R"(\d{4}-\d{2}-\d{2} (\d{2}):(\d{2}):(\d{2})\.(\d{3}) INFO: Test mode: Tour (\d)/6: (.*))");
    std::vector<TourLine> lines;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        const long long ms =
            ((std::stoll(m[1]) * 60 + std::stoll(m[2])) * 60 + std::stoll(m[3])) * 1000 + std::stoll(m[4]);
        lines.push_back({std::stoi(m[5]), m[6], ms});
    }
    return lines;
}

TEST(Tour, SixStopsInOrderThenPassed) {
    const auto result = runProgram({"--testmode", "--demo-speed", "20"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::vector<std::string> texts = {"ganze Weltkarte", "Europa", "Oesterreich", "Wien",
                                            "Oberrhein bei Basel, Detailzoom", "erste Einheit"};
    const std::vector<TourLine> lines = tourLines(result.err);
    ASSERT_EQ(lines.size(), texts.size()) << result.err;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].stop, static_cast<int>(i) + 1);
        EXPECT_EQ(lines[i].text, texts[i]);
    }
    const std::size_t passed = result.err.find("INFO: Test mode: passed\n");
    ASSERT_NE(passed, std::string::npos);
    EXPECT_GT(passed, result.err.find("Tour 6/6"));
    EXPECT_EQ(result.err.find("Test mode: failed"), std::string::npos);
}

TEST(Tour, DemoSpeedTwoHoldsEachStopForHalfTheTime) {
    const auto result = runProgram({"--testmode", "--demo-speed", "2"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::vector<TourLine> lines = tourLines(result.err);
    ASSERT_EQ(lines.size(), 6u) << result.err;
    // A stop ends on the first frame after its hold, so a hold can only run over by a frame:
    // the shortest one lies well below the default 2500 ms. The log's times are cut to whole
    // milliseconds, so two of them may tell a hold one millisecond short.
    constexpr long long logResolution = 1;
    long long shortest = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const long long held = lines[i].milliseconds - lines[i - 1].milliseconds;
        EXPECT_GE(held, 1250 - logResolution) << "stop " << i;
        shortest = i == 1 ? held : std::min(shortest, held);
    }
    EXPECT_LT(shortest, 2500) << "every stop held as long as without --demo-speed";
}

}  // namespace
}  // namespace zalvek
