// The one lookup rule of the data folder: beside the program in a build tree, the install
// layout's share folder when installed.
#include "startup/DataDirectory.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace zalvek {
namespace {

namespace fs = std::filesystem;

// Relative to the program's folder: from root/games it leads to root/share/games/zalvek. Path
// equality compares the text, so the tests also require the lookup to return it with the ".."
// resolved.
const fs::path installedData = "../share/games/zalvek";

class DataDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time apart; the removal below
        // clears what an earlier process with the same id may have left.
        root = fs::temp_directory_path() / ("zalvek-data-directory-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "games");
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root;
};

TEST_F(DataDirectory, BesideTheProgramComesFirstThenTheInstallLayout) {
    struct Case {
        bool beside;
        bool installed;
        const char* expected;  // relative to the root
    };
    const Case cases[] = {
        {true, true, "games/data"},
        {true, false, "games/data"},
        {false, true, "share/games/zalvek"},
        {false, false, "games/data"},
    };
    for (const Case& c : cases) {
        // Both candidates go before each row, so a folder made for one row cannot decide the next.
        // With neither present the expected answer is still games/data, a path that does not
        // exist.
        fs::remove_all(root / "games/data");
        fs::remove_all(root / "share");
        if (c.beside) {
            fs::create_directories(root / "games/data");
        }
        if (c.installed) {
            fs::create_directories(root / "share/games/zalvek");
        }
        EXPECT_EQ(findDataDirectory(root / "games", installedData), root / c.expected)
            << "beside " << c.beside << ", installed " << c.installed;
    }
}

TEST_F(DataDirectory, LinkedDataFolderOfABuildTreeCountsAndAPlainFileDoesNot) {
    fs::create_directories(root / "share/games/zalvek");
    fs::create_directories(root / "source/data");
    // The expected path is the link itself, not its target source/data.
    fs::create_directory_symlink(root / "source/data", root / "games/data");
    EXPECT_EQ(findDataDirectory(root / "games", installedData), root / "games/data");
    // Removes just the link; while it stood, the name would lead to a directory and the plain file
    // below could not be opened for writing.
    fs::remove(root / "games/data");
    std::ofstream(root / "games/data") << "not a folder";
    EXPECT_EQ(findDataDirectory(root / "games", installedData), root / "share/games/zalvek");
    EXPECT_EQ(findDataDirectory(root / "games", ""), root / "games/data") << "a layout without a share folder";
}

}  // namespace
}  // namespace zalvek
