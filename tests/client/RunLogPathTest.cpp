// Where an interactive run's log goes without --log.
#include "startup/RunLog.hpp"

#include <gtest/gtest.h>

namespace zalvek {
namespace {

TEST(RunLogPath, StateHomeFirstThenHomeThenNone) {
    struct Case {
        const char* stateHome;
        const char* home;
        const char* expected;
    };
    // The state home counts only as an absolute path; null, empty and relative values all fall
    // through to the home folder. With no usable home either, the path is empty.
    const Case cases[] = {
        {"/var/state", "/home/a", "/var/state/zalvek/zalvek.log"},
        {nullptr, "/home/a", "/home/a/.local/state/zalvek/zalvek.log"},
        {"", "/home/a", "/home/a/.local/state/zalvek/zalvek.log"},
        {"relative/state", "/home/a", "/home/a/.local/state/zalvek/zalvek.log"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (const Case& c : cases) {
        // Prints null as "(unset)", so a failure message tells it apart from an empty string.
        EXPECT_EQ(runLogPath(c.stateHome, c.home).string(), c.expected)
            << (c.stateHome ? c.stateHome : "(unset)") << ", " << (c.home ? c.home : "(unset)");
    }
}

}  // namespace
}  // namespace zalvek
