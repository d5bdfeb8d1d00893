#include "WorkerThreads.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace zalvek {
namespace {

// Every part of a call runs once with the call's part count, part 0 on the calling thread,
// for fewer parts than workers, as many, and more.
TEST(WorkerThreads, RunsEveryPartOnceAndPartZeroOnTheCaller) {
    for (const unsigned parts : {1u, 2u, 3u, workerCount(), workerCount() + 5, 40u}) {
        std::vector<int> runs(parts, 0);
        std::vector<unsigned> counts(parts, 0);
        std::thread::id first;
        runParts(parts, [&](unsigned part, unsigned count) {
            ++runs[part];
            counts[part] = count;
            if (part == 0) {
                first = std::this_thread::get_id();
            }
        });
        EXPECT_EQ(runs, std::vector<int>(parts, 1)) << parts << " parts";
        EXPECT_EQ(counts, std::vector<unsigned>(parts, parts)) << parts << " parts";
        EXPECT_EQ(first, std::this_thread::get_id()) << parts << " parts";
    }
}

TEST(WorkerThreads, ZeroPartsRunOnePart) {
    int runs = 0;
    runParts(0, [&](unsigned part, unsigned count) {
        EXPECT_EQ(part, 0u);
        EXPECT_EQ(count, 1u);
        ++runs;
    });
    EXPECT_EQ(runs, 1);
}

// The failure of the lowest failing part is the one reported, and only after every part ran.
TEST(WorkerThreads, RethrowsTheFirstFailingPartAfterAllEnded) {
    std::atomic<int> ran = 0;
    try {
        runParts(6, [&](unsigned part, unsigned) {
            ++ran;
            if (part == 2 || part == 4) {
                throw std::runtime_error("part " + std::to_string(part));
            }
        });
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "part 2");
    }
    EXPECT_EQ(ran, 6);
    // The workers are still there for the next call.
    std::atomic<int> again = 0;
    runParts(6, [&](unsigned, unsigned) { ++again; });
    EXPECT_EQ(again, 6);
}

// Parts that split again, and callers on several threads at once, all finish: a caller takes
// the parts no worker is free for.
TEST(WorkerThreads, NestedAndConcurrentCallsFinish) {
    constexpr unsigned outer = 12;
    constexpr unsigned inner = 9;
    const auto nested = [&] {
        std::vector<std::vector<int>> runs(outer, std::vector<int>(inner, 0));
        runParts(outer, [&](unsigned o, unsigned) { runParts(inner, [&](unsigned i, unsigned) { ++runs[o][i]; }); });
        return runs == std::vector<std::vector<int>>(outer, std::vector<int>(inner, 1));
    };
    std::vector<char> ok(4, 0);
    {
        std::vector<std::jthread> callers;
        for (std::size_t c = 0; c < ok.size(); ++c) {
            callers.emplace_back([&, c] { ok[c] = nested() ? 1 : 0; });
        }
    }
    EXPECT_EQ(ok, std::vector<char>(ok.size(), 1));
}

}  // namespace
}  // namespace zalvek
