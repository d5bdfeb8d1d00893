// Where saves live, how the numbered ones are named, and what a kill leaves that goes away.
#include "SaveFolder.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace zalvek {
namespace {

TEST(SaveFolder, DataHomeFirstThenHomeThenNone) {
    struct Case {
        const char* dataHome;
        const char* home;
        const char* expected;
    };
    // Null, empty and relative data homes are treated alike: "relative/data" leads to the folder
    // under home. An empty result means there is no place for saves.
    const Case cases[] = {
        {"/var/data", "/home/a", "/var/data/zalvek"},
        {nullptr, "/home/a", "/home/a/.local/share/zalvek"},
        {"", "/home/a", "/home/a/.local/share/zalvek"},
        {"relative/data", "/home/a", "/home/a/.local/share/zalvek"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(saveFolderFor(c.dataHome, c.home).string(), c.expected)
            << (c.dataHome ? c.dataHome : "(unset)") << ", " << (c.home ? c.home : "(unset)");
    }
}

TEST(SaveFolder, NumberedSavesFollowTheHighestNumberAndStaleTemporariesGo) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("zalvek-numbers-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    EXPECT_EQ(nextNumberedSave(folder).filename(), "spielstand-001.json");
    // Two names carry a three-digit number, 2 and 17. The one with a letter and the one with seven
    // digits must not affect the numbering.
    for (const char* name : {"spielstand-002.json", "spielstand-017.json", "spielstand-x.json", "autosave.json",
                             "spielstand-1234567.json", ".autosave.json.77.tmp", ".autosave.json.78.tmp"}) {
        std::ofstream(folder / name) << "{}";
    }
    // The highest number plus one, 17 + 1 = 18; the gaps at 1 and 3 to 16 are not filled.
    EXPECT_EQ(nextNumberedSave(folder).filename(), "spielstand-018.json");
    // Only this temporary is set back by an hour. The other keeps its fresh time and must survive
    // the cleanup.
    std::filesystem::last_write_time(folder / ".autosave.json.77.tmp",
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    removeStaleTemporaries(folder);
    EXPECT_FALSE(std::filesystem::exists(folder / ".autosave.json.77.tmp"));
    EXPECT_TRUE(std::filesystem::exists(folder / ".autosave.json.78.tmp")) << "a write may still own it";
    const std::vector<SaveFile> saves = listSaves(folder);
    // Every visible file counts, whether numbered or not: 002, 017, x, autosave and 1234567. It
    // also shows that asking for the next numbered save creates no file.
    EXPECT_EQ(saves.size(), 5u) << "hidden files are no saves";
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zalvek
